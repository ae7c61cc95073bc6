// The attribution line: the pattern's fields filled from the message, and the words around a
// field the message cannot fill left out with it ("年月日() :" of a message without a date).
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "mail/reply_start.h"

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

// One character of the pattern's own text, or a field with what fills it (empty: nothing).
struct Piece {
    std::string text;
    bool field = false;
    bool Empty() const { return field && text.empty(); }
};

std::optional<std::string> FieldValue(char name, const ReceivedMessage& message,
                                      const std::optional<ShownDate>& date) {
    const auto dated = [&](auto show) { return date ? show(*date) : std::string(); };
    switch (name) {
        case 'Y':
            return dated([](const ShownDate& d) { return std::to_string(d.year); });
        case 'm':
            return dated([](const ShownDate& d) { return std::to_string(d.month); });
        case 'd':
            return dated([](const ShownDate& d) { return std::to_string(d.day); });
        case 'a':
            return dated([](const ShownDate& d) { return std::string(kWeekdays[d.weekday]); });
        case 'H':
            return dated([](const ShownDate& d) { return TwoDigits(d.hour); });
        case 'M':
            return dated([](const ShownDate& d) { return TwoDigits(d.minute); });
        case 'n':
            return message.fromName.empty() ? message.fromAddress : message.fromName;
        case 'e':
            return message.fromAddress;
        case 's':
            return message.subject;
        default:
            return std::nullopt;
    }
}

std::size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<Piece> Pieces(std::string_view pattern, const ReceivedMessage& message,
                          const std::optional<ShownDate>& date) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out.push_back({"%", false});
            } else if (std::optional<std::string> value =
                           FieldValue(pattern[i + 1], message, date)) {
                out.push_back({std::move(*value), true});
            } else {
                out.push_back({std::string(pattern.substr(i, 2)), false});
            }
            i += 2;
            continue;
        }
        const std::size_t length =
            std::min(CharLength(static_cast<unsigned char>(pattern[i])), pattern.size() - i);
        out.push_back({std::string(pattern.substr(i, length)), false});
        i += length;
    }
    return out;
}

bool IsSeparator(const Piece& piece) {
    static constexpr std::array<std::string_view, 6> kSeparators{" ", "\t", "　", "、", "，", ","};
    return !piece.field && std::ranges::find(kSeparators, piece.text) != kSeparators.end();
}

// The bracket that closes `piece`, or nothing when it opens none.
std::string_view Closer(const Piece& piece) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kPairs{{
        {"(", ")"},
        {"（", "）"},
        {"<", ">"},
        {"＜", "＞"},
        {"[", "]"},
        {"［", "］"},
        {"「", "」"},
        {"『", "』"},
        {"【", "】"},
        {"〔", "〕"},
    }};
    if (piece.field) return {};
    for (const auto& [open, close] : kPairs) {
        if (piece.text == open) return close;
    }
    return {};
}

// Where the bracket opened at `open` closes; the end when it never does.
std::size_t MatchingClose(const std::vector<Piece>& pieces, std::size_t open) {
    const std::string_view closer = Closer(pieces[open]);
    int depth = 0;
    for (std::size_t i = open; i < pieces.size(); ++i) {
        if (pieces[i].field) continue;
        if (pieces[i].text == pieces[open].text) ++depth;
        if (pieces[i].text == closer && --depth == 0) return i;
    }
    return pieces.size() - 1;
}

bool AllFieldsEmpty(auto first, auto last) {
    bool anyField = false;
    for (auto it = first; it != last; ++it) {
        if (it->field && !it->Empty()) return false;
        anyField = anyField || it->field;
    }
    return anyField;
}

// A word (the text between separators, a bracket holding separators counted as one): brackets
// around empty fields only go, then the whole word when all its fields are empty, and else the
// text that follows an empty field up to the next field. nullopt: the word goes.
std::optional<std::string> WordShown(std::vector<Piece> word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Closer(word[i]).empty()) continue;
        const std::size_t close = MatchingClose(word, i);
        if (AllFieldsEmpty(word.begin() + static_cast<std::ptrdiff_t>(i),
                           word.begin() + static_cast<std::ptrdiff_t>(close) + 1)) {
            word.erase(word.begin() + static_cast<std::ptrdiff_t>(i),
                       word.begin() + static_cast<std::ptrdiff_t>(close) + 1);
            if (word.empty()) return std::nullopt;
            --i;
        }
    }
    if (AllFieldsEmpty(word.begin(), word.end())) return std::nullopt;
    std::string out;
    bool afterEmpty = false;
    for (const Piece& piece : word) {
        if (piece.field) afterEmpty = piece.Empty();
        if (!afterEmpty) out += piece.text;
    }
    return out;
}

struct Span {
    bool separator = false;
    std::vector<Piece> pieces;
};

std::vector<Span> Spans(const std::vector<Piece>& pieces) {
    std::vector<Span> out;
    std::vector<std::string_view> open;
    for (const Piece& piece : pieces) {
        const bool separator = open.empty() && IsSeparator(piece);
        if (!piece.field && !open.empty() && piece.text == open.back()) {
            open.pop_back();
        } else if (const std::string_view closer = Closer(piece); !closer.empty()) {
            open.push_back(closer);
        }
        if (out.empty() || out.back().separator != separator) out.push_back({separator, {}});
        out.back().pieces.push_back(piece);
    }
    return out;
}

std::string Joined(const std::vector<Piece>& pieces) {
    std::string out;
    for (const Piece& piece : pieces) out += piece.text;
    return out;
}

}  // namespace

std::string Attribution(const ReceivedMessage& message, std::string_view pattern,
                        int shownOffsetMinutes) {
    std::optional<ShownDate> date;
    if (message.date) date = ShowAt(*message.date, shownOffsetMinutes);
    // Between two words shown stands the first separator that followed the former; the
    // separators next to words left out at either end go with them.
    std::string out;
    std::optional<std::string> separator;  // the first since the last word shown
    bool shownBefore = false;
    bool leftOutSince = false;
    for (const Span& span : Spans(Pieces(pattern, message, date))) {
        if (span.separator) {
            if (!separator) separator = Joined(span.pieces);
            continue;
        }
        const std::optional<std::string> word = WordShown(span.pieces);
        if (!word) {
            leftOutSince = true;
            continue;
        }
        if (separator && (shownBefore || !leftOutSince)) out += *separator;
        out += *word;
        separator.reset();
        shownBefore = true;
        leftOutSince = false;
    }
    if (separator && !leftOutSince) out += *separator;
    return out;
}

}  // namespace tabiro::mail
