/*
 * Turns a calendar date into the seasonal phrase of a formal letter, looked up by month and by
 * third of the month. ParseIsoDate and SeasonalPhrase both go through IsValidDate, which checks
 * the date with the leap-year and month-length helpers.
 */
#include "commands/seasonal_greeting.h"

#include <array>

namespace tabiro {
namespace {

// Per month: 上旬, 中旬, 下旬.
constexpr std::array<std::array<std::string_view, 3>, 12> kPhrases{{
    {"新春の候", "厳寒の候", "大寒の候"},
    {"立春の候", "余寒の候", "向春の候"},
    {"早春の候", "浅春の候", "春暖の候"},
    {"陽春の候", "桜花の候", "晩春の候"},
    {"新緑の候", "薫風の候", "若葉の候"},
    {"初夏の候", "梅雨の候", "向暑の候"},
    {"小暑の候", "盛夏の候", "大暑の候"},
    {"立秋の候", "残暑の候", "晩夏の候"},
    {"初秋の候", "爽秋の候", "秋分の候"},
    {"秋冷の候", "錦秋の候", "紅葉の候"},
    {"晩秋の候", "向寒の候", "初冬の候"},
    {"師走の候", "寒冷の候", "歳末の候"},
}};

// Gregorian rule: 1900 is not leap, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month of 1 to 12, which IsValidDate checks before calling, so the index stays in
    // range.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

bool IsValidDate(const CalendarDate& date) {
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    return date.day <= DaysInMonth(date.year, date.month);
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (char c : text.substr(at, length)) {
            // A non-digit gives -1, which IsValidDate then rejects, as in "2026-1x-05".
            if (c < '0' || c > '9') return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

std::string_view SeasonalPhrase(const CalendarDate& date) {
    if (!IsValidDate(date)) return {};
    // Day 10 gives 0 (上旬), 11 gives 1 (中旬), and 21 or 31 give 2 (下旬).
    const std::size_t third = date.day <= 10 ? 0 : date.day <= 20 ? 1 : 2;
    return kPhrases[static_cast<std::size_t>(date.month - 1)][third];
}

}  // namespace tabiro
