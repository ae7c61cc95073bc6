#include "mail/reply_start.h"

#include <array>
#include <chrono>
#include <ctime>

#include "commands/quote.h"
#include "text/lines.h"

namespace tabiro::mail {
namespace {

struct ShownDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned weekday = 0;  // 0 Sunday
    int hour = 0;
    int minute = 0;
};

ShownDate ShowAt(const SentAt& sent, int offsetMinutes) {
    using namespace std::chrono;
    const sys_seconds shifted{seconds{sent.unixSeconds + std::int64_t{offsetMinutes} * 60}};
    const sys_days day = floor<days>(shifted);
    const year_month_day ymd{day};
    const hh_mm_ss time{shifted - day};
    return {static_cast<int>(ymd.year()),           static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),       weekday{day}.c_encoding(),
            static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())};
}

std::string TwoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

constexpr std::array<std::string_view, 7> kWeekdays{"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

std::string Attribution(const ReceivedMessage& message, std::string_view pattern,
                        int shownOffsetMinutes) {
    std::optional<ShownDate> date;
    if (message.date) date = ShowAt(*message.date, shownOffsetMinutes);
    const auto dateField = [&](auto field) { return date ? field(*date) : std::string(); };
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
            case 'Y':
                out += dateField([](const ShownDate& d) { return std::to_string(d.year); });
                break;
            case 'm':
                out += dateField([](const ShownDate& d) { return std::to_string(d.month); });
                break;
            case 'd':
                out += dateField([](const ShownDate& d) { return std::to_string(d.day); });
                break;
            case 'a':
                out +=
                    dateField([](const ShownDate& d) { return std::string(kWeekdays[d.weekday]); });
                break;
            case 'H':
                out += dateField([](const ShownDate& d) { return TwoDigits(d.hour); });
                break;
            case 'M':
                out += dateField([](const ShownDate& d) { return TwoDigits(d.minute); });
                break;
            case 'n':
                out += message.fromName.empty() ? message.fromAddress : message.fromName;
                break;
            case 'e':
                out += message.fromAddress;
                break;
            case 's':
                out += message.subject;
                break;
            case '%':
                out += '%';
                break;
            default:
                out += '%';
                out += pattern[i];
        }
    }
    return out;
}

std::string ReplyStart(const ReceivedMessage& message, std::string_view pattern,
                       int shownOffsetMinutes) {
    std::string out = Attribution(message, pattern, shownOffsetMinutes) + "\r\n\r\n";
    if (!message.body.empty()) out += QuoteEveryLine(ToCrLf(message.body));
    return out;
}

std::vector<Note> ReadingNotes(const ReceivedMessage& message) {
    std::vector<Note> notes = message.notes;
    if (!message.attachments.empty()) {
        Note line{"attachments (not opened): ", "添付ファイル（開いていません）: "};
        for (std::size_t i = 0; i < message.attachments.size(); ++i) {
            line.english += (i > 0 ? ", " : "") + message.attachments[i];
            line.japanese += (i > 0 ? "、" : "") + message.attachments[i];
        }
        notes.push_back(std::move(line));
    }
    return notes;
}

int LocalOffsetMinutes(std::int64_t unixSeconds) {
    const std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace tabiro::mail
