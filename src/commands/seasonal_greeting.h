// The seasonal greeting of a formal Japanese letter (時候の挨拶), by the third of the month: 上旬
// (days 1 to 10), 中旬 (11 to 20) and 下旬 (21 to the end).
#pragma once

#include <optional>
#include <string_view>

namespace tabiro {

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's last
};

bool IsValidDate(const CalendarDate& date);

// "2026-12-15"; nullopt for another form or a date that does not exist.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// "師走の候" and the like (UTF-8); empty for a date that does not exist.
std::string_view SeasonalPhrase(const CalendarDate& date);

}  // namespace tabiro
