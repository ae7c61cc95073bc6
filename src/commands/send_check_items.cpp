/*
 * Finds, in one Shift_JIS line, the items the send check reports: a mail address around an at
 * sign, a phone number from a run of digits, a postal code after its mark, a wrong honorific
 * ending at 様 or 殿, and a gap left to fill in. It also tells whether a line greets, names the
 * sender or introduces a quotation. Each finder starts from a position its caller already found
 * and walks outward by bytes, using Cp932CharLength and BeginsCp932Character so a trail byte is
 * not taken as a character of its own. Results are byte ranges within the line, or nothing. Word
 * lists are converted from UTF-8 once, into function statics.
 */
#include "commands/send_check_items.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "text/cp932.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro::send_check {
namespace {

using Bytes = const unsigned char*;

// The two bytes at i as one code, lead byte high: bytes 0x82 0x4F give 0x824F. The caller must
// keep i + 1 inside the line; nothing here checks it.
unsigned CodeAt(std::string_view line, std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(line[i])) << 8 |
           static_cast<unsigned char>(line[i + 1]);
}

// The character before `pos`: its start, or npos at the line's start.
std::size_t PreviousCharacter(std::string_view line, std::size_t pos) {
    if (pos == 0) return std::string_view::npos;
    // Only a lead byte and a second byte before `pos` can make one character; the walk back
    // over the text before them is needed only then.
    if (pos >= 2 && Cp932CharLength(line, pos - 2) == 2 && BeginsCp932Character(line, pos - 2)) {
        // Example: a one-byte character at 0 and a double-byte one at 1 and 2; for pos 3, pos - 2
        // = 1 begins a two-byte character, so 1 is returned, not the trail byte at 2.
        return pos - 2;
    }
    // Otherwise the byte before pos is taken as a whole one-byte character.
    return pos - 1;
}

bool IsAsciiAlnum(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
// The ten full-width digit codes, the same range RunStepAt takes as digits.
bool IsFullWidthDigitCode(unsigned code) { return code >= 0x824F && code <= 0x8258; }
// Full-width digits plus two ranges of 26 codes each, the full-width Latin letters.
bool IsFullWidthAlnumCode(unsigned code) {
    return IsFullWidthDigitCode(code) || (code >= 0x8260 && code <= 0x8279) ||
           (code >= 0x8281 && code <= 0x829A);
}

constexpr unsigned kFullStop = 0x8144;     // ．
constexpr unsigned kFullLowLine = 0x8151;  // ＿
constexpr unsigned kFullDash = 0x817C;     // －
constexpr unsigned kFullOpen = 0x8169;     // （
constexpr unsigned kFullClose = 0x816A;    // ）
constexpr unsigned kIdeoSpace = 0x8140;    // 　

// A character of a mail address: `local` allows the marks of a local part too.
bool IsAddressChar(std::string_view ch, bool local) {
    // A one-byte character: letters, digits, '.' and '-' anywhere; '_', '%' and '+' only in the
    // local part.
    if (ch.size() == 1) {
        const auto b = static_cast<unsigned char>(ch[0]);
        if (IsAsciiAlnum(b) || b == '.' || b == '-') return true;
        return local && (b == '_' || b == '%' || b == '+');
    }
    // Otherwise ch holds a two-byte character: the full-width forms, with ＿ again only in the
    // local part.
    const unsigned code = CodeAt(ch, 0);
    if (IsFullWidthAlnumCode(code) || code == kFullStop || code == kFullDash) return true;
    return local && code == kFullLowLine;
}
bool IsDot(std::string_view ch) {
    return ch == "." || (ch.size() == 2 && CodeAt(ch, 0) == kFullStop);
}
// pos may equal the line's size (an address ending the line), which gives false.
bool IsMaskStar(std::string_view line, std::size_t pos) {
    return pos < line.size() && line[pos] == '*';
}

// A half-width digit is returned as it is; a full-width one is mapped by its distance from 0x824F,
// so 0x8253 gives '0' + 4 = '4'. The character is assumed to be a digit.
char DigitValue(std::string_view line, std::size_t i, std::size_t length) {
    return length == 1 ? line[i] : static_cast<char>('0' + (CodeAt(line, i) - 0x824F));
}

// Neighbours that make a run of digits part of a code ("A-0312345678", "No.0312345678",
// "0312345678X"); a label just before it ("TEL03-…", "ＦＡＸ０３…") does not.
bool CodeBefore(std::string_view line, std::size_t pos) {
    if (pos == std::string_view::npos) return false;
    // Of the double-byte characters only the full-width dash counts, so "ＦＡＸ" before a run does
    // not make it a code.
    if (Cp932CharLength(line, pos) == 2) return CodeAt(line, pos) == kFullDash;
    const char c = line[pos];
    return c == '*' || c == '_' || c == '/' || c == '.' || c == '#' || c == '-';
}
bool CodeAfter(std::string_view line, std::size_t pos) {
    if (pos >= line.size()) return false;
    if (Cp932CharLength(line, pos) == 2) return IsFullWidthAlnumCode(CodeAt(line, pos));
    const auto b = static_cast<unsigned char>(line[pos]);
    // A '.' after the number makes it a code only when a half-width digit follows, so "…5678." is
    // still a number and "…5678.9" is not.
    if (b == '.') return pos + 1 < line.size() && line[pos + 1] >= '0' && line[pos + 1] <= '9';
    return IsAsciiAlnum(b) || b == '*' || b == '_' || b == '/' || b == '#';
}

// Takes a half-width space or an ideographic space that starts a character; `length` gets the
// space's size on success and is left untouched otherwise.
bool IsSpaceAt(std::string_view line, std::size_t pos, std::size_t& length) {
    if (pos < line.size() && line[pos] == ' ') {
        length = 1;
        return true;
    }
    if (pos + 1 < line.size() && CodeAt(line, pos) == kIdeoSpace &&
        BeginsCp932Character(line, pos)) {
        length = 2;
        return true;
    }
    return false;
}

// Whether the line holds `word` (Shift_JIS) at `pos` as whole characters.
bool HasAt(std::string_view line, std::size_t pos, std::string_view word) {
    // The BeginsCp932Character check keeps a byte match that starts on the trail byte of the
    // character before from counting.
    return pos + word.size() <= line.size() && line.substr(pos, word.size()) == word &&
           BeginsCp932Character(line, pos);
}
// SjisPos gives 0 when the word is absent; its positions are otherwise 1-based (IsSenderNameLine
// subtracts one).
bool Contains(std::string_view line, std::string_view word) { return SjisPos(line, word) != 0; }

// Words kept in Shift_JIS, converted from the UTF-8 literals once when the list is built.
struct Words {
    std::vector<std::string> list;
    explicit Words(std::initializer_list<std::string_view> utf8) {
        for (std::string_view w : utf8) list.push_back(SjisFromUtf8(w));
    }
    bool AnyIn(std::string_view line) const {
        for (const std::string& w : list) {
            if (Contains(line, w)) return true;
        }
        return false;
    }
};

// Titles that take no 様: the title is the honorific. Longer ones first, so 副社長 is found
// whole.
const Words& Titles() {
    // HonorificAt returns the first title in this order that ends just before 様, so "代表取締役様" gives
    // the 12-byte item from 代表取締役, not the 8-byte one from 取締役.
    static const Words titles{"代表取締役", "取締役", "副社長", "社長", "会長", "専務", "常務",
                              "支店長",     "工場長", "理事長", "部長", "次長", "課長", "係長",
                              "主任",       "所長",   "店長",   "室長", "局長", "院長", "校長"};
    return titles;
}

}  // namespace

std::optional<LineItem> MailAddressAt(std::string_view line, std::size_t at, std::size_t atLength) {
    std::size_t start = at;
    // Back over ASCII that no lead byte can take as its second byte, a byte at a time; the
    // walk by characters below goes on from where this stops.
    while (start > 0 && static_cast<unsigned char>(line[start - 1]) < 0x80 &&
           (start < 2 || !IsCp932LeadByte(static_cast<unsigned char>(line[start - 2]))) &&
           IsAddressChar(line.substr(start - 1, 1), true)) {
        --start;
    }
    // Then back by whole characters, over full-width address characters and any ASCII ones before
    // them, so a local part in full-width letters is taken whole.
    for (std::size_t prev = PreviousCharacter(line, start);
         prev != std::string_view::npos &&
         IsAddressChar(line.substr(prev, Cp932CharLength(line, prev)), true);
         prev = PreviousCharacter(line, start)) {
        start = prev;
    }
    std::size_t end = at + atLength;
    std::size_t lastDot = std::string_view::npos;
    // The domain walk allows no local-part marks; lastDot remembers where the last dot of either
    // width starts.
    while (end < line.size()) {
        const auto b = static_cast<unsigned char>(line[end]);
        if (b < 0x80) {  // one character: no lead byte
            if (!IsAddressChar(line.substr(end, 1), false)) break;
            if (b == '.') lastDot = end;
            ++end;
            continue;
        }
        const std::string_view ch = line.substr(end, Cp932CharLength(line, end));
        if (!IsAddressChar(ch, false)) break;
        if (IsDot(ch)) lastDot = end;
        end += ch.size();
    }
    // A sentence's full stop or dash after the address is not part of it.
    while (end > at + atLength) {
        const std::size_t prev = PreviousCharacter(line, end);
        const std::string_view ch = line.substr(prev, end - prev);
        if (!IsDot(ch) && ch != "-" && !(ch.size() == 2 && CodeAt(ch, 0) == kFullDash)) break;
        end = prev;
    }
    if (start == at || lastDot == std::string_view::npos || lastDot + 1 >= end) return {};
    const std::size_t before = PreviousCharacter(line, start);
    if ((before != std::string_view::npos && IsMaskStar(line, before)) || IsMaskStar(line, end)) {
        return {};
    }
    return LineItem{start, end - start};
}

std::optional<LineItem> PhoneNumberAt(std::string_view line, std::size_t at, const DigitRun& run) {
    // Most runs of digits are told at once: too short or too long, or not starting with 0.
    if (!run.MayBePhoneNumber() || DigitValue(line, at, Cp932CharLength(line, at)) != '0') {
        return {};
    }
    std::size_t start = at;
    int opens = 0;
    int closes = 0;
    // A bracket just before the first digit is taken as the start for now, with one open bracket
    // counted.
    const std::size_t before = PreviousCharacter(line, at);
    if (before != std::string_view::npos && RunStepAt(line, before).kind == RunChar::Open) {
        start = before;
        opens = 1;
    }
    // The run: digits, dashes and brackets. The number ends at its last digit, so only the
    // brackets before a digit count ("(TEL 03-1234-5678)" closes no bracket of the number).
    std::size_t digits = 0;
    // leading holds the first two digits as ASCII, groups the digit counts of the first four
    // groups; a group ends at any dash or bracket.
    std::array<char, 2> leading{};
    std::array<std::size_t, 4> groups{};  // the sizes of the first groups of digits
    std::size_t groupCount = 0;
    bool inGroup = false;
    // Brackets after the last digit are held as pending and counted only once another digit
    // follows, so numberEnd and the bracket counts stop at the last digit.
    int pendingOpens = 0;
    int pendingCloses = 0;
    std::size_t numberEnd = at;
    std::size_t i = at;
    while (i < line.size()) {
        const auto [kind, length] = RunStepAt(line, i);
        if (kind == RunChar::Other) break;
        if (kind == RunChar::Digit) {
            if (!inGroup) ++groupCount;
            inGroup = true;
            if (groupCount <= groups.size()) ++groups[groupCount - 1];
            if (digits < 2) leading[digits] = DigitValue(line, i, length);
            ++digits;
            numberEnd = i + length;
            opens += std::exchange(pendingOpens, 0);
            closes += std::exchange(pendingCloses, 0);
        } else {
            inGroup = false;
            pendingOpens += kind == RunChar::Open;
            pendingCloses += kind == RunChar::Close;
        }
        i += length;
    }
    // The digits walked from `at` must number 10 or 11, the first 0 and the second not 0 ("00…" is
    // no number).
    if (digits < 10 || digits > 11 || leading[0] != '0' || leading[1] == '0') return {};
    // A bracket before the number that none inside closes encloses it: "（03-1234-5678）".
    if (start != at && opens == 1 && closes == 0) {
        // The leading bracket encloses the number, so it is left out of the item.
        start = at;
        opens = 0;
    }
    // Brackets must pair, at most one pair. "(03)1234-5678": the '(' opens, the ')' counts when 1
    // follows, groups are 2, 4, 4, and the item starts at '('. "03(1234)5678" passes too, starting
    // at 0.
    if (opens != closes || opens > 1) return {};
    // Three groups with a first of 2 to 5 digits and a last of 3 or 4; the middle group's size is
    // not checked. Any other grouping is taken only as one unbroken run.
    const bool grouped =
        groupCount == 3 && groups[0] >= 2 && groups[0] <= 5 && groups[2] >= 3 && groups[2] <= 4;
    if (!grouped && groupCount != 1) return {};
    if (groupCount == 1 && opens > 0) return {};
    // The neighbours are looked at outside the item's start (the bracket, if kept) and after its
    // last digit.
    if (CodeBefore(line, PreviousCharacter(line, start)) || CodeAfter(line, numberEnd)) return {};
    return LineItem{start, numberEnd - start};
}

std::optional<LineItem> PostalCodeAt(std::string_view line, std::size_t at) {
    // `at` is the two-byte mark, so the code is looked for two bytes on, after any spaces.
    std::size_t i = at + 2;
    std::size_t space = 0;
    while (IsSpaceAt(line, i, space)) i += space;
    const std::size_t start = i;
    int digits = 0;
    bool dash = false;
    int after = 0;
    // A dash is taken once and only after exactly three digits; digits after it go to `after`. "〒
    // 123-4567" gives the 8-byte item from '1'; "123-45678" has five digits after and gives
    // nothing; a second dash ends the walk.
    while (i < line.size()) {
        const auto [kind, length] = RunStepAt(line, i);
        if (kind == RunChar::Digit) {
            (dash ? after : digits) += 1;
        } else if (kind == RunChar::Dash && !dash && digits == 3) {
            dash = true;
        } else {
            break;
        }
        i += length;
    }
    if (digits != 3 || !dash || after != 4) return {};
    return LineItem{start, i - start};
}

std::optional<LineItem> HonorificAt(std::string_view line, std::size_t at) {
    static const std::string sama = SjisFromUtf8("様");
    static const std::string kakui = SjisFromUtf8("各位");
    static const std::string onchu = SjisFromUtf8("御中");
    static const std::string repeat = SjisFromUtf8("々");
    const bool isSama = HasAt(line, at, sama);
    // 様々 is a word of its own, not an honorific.
    if (isSama && HasAt(line, at + 2, repeat)) return {};  // 様々
    // 各位 before `at` makes an item whether `at` holds 様 or 殿; the item adds the two bytes at `at`,
    // so "各位様" is 6 bytes from 各位.
    if (at >= kakui.size() && HasAt(line, at - kakui.size(), kakui)) {
        return LineItem{at - kakui.size(), kakui.size() + 2};
    }
    // Past 各位 only 様 is judged.
    if (!isSama) return {};
    // Spaces between 御中 and 様 belong to the item.
    std::size_t start = at;
    for (std::size_t prev = PreviousCharacter(line, start); prev != std::string_view::npos;
         prev = PreviousCharacter(line, start)) {
        std::size_t space = 0;
        // The space must end exactly at start; an ideographic-space code read from the byte before
        // start could reach past it.
        if (!IsSpaceAt(line, prev, space) || prev + space != start) break;
        start = prev;
    }
    if (start >= onchu.size() && HasAt(line, start - onchu.size(), onchu)) {
        return LineItem{start - onchu.size(), at + 2 - (start - onchu.size())};
    }
    // Most names before 様 are told from the titles by the character before it alone.
    static const std::vector<unsigned> titleEnds = [] {
        std::vector<unsigned> ends;
        for (const std::string& title : Titles().list) {
            ends.push_back(CodeAt(title, title.size() - 2));
        }
        return ends;
    }();
    if (at < 2 ||
        std::find(titleEnds.begin(), titleEnds.end(), CodeAt(line, at - 2)) == titleEnds.end()) {
        return {};
    }
    for (const std::string& title : Titles().list) {
        if (at >= title.size() && HasAt(line, at - title.size(), title)) {
            return LineItem{at - title.size(), title.size() + 2};
        }
    }
    return {};
}

std::string_view CorrectHonorific(std::string_view item) {
    // end starts at the last character (the 様 or 殿), then moves back over the spaces before it;
    // "各位殿" gives "各位". The result views the item's own bytes.
    std::size_t end = PreviousCharacter(item, item.size());
    std::size_t space = 0;
    for (std::size_t prev = PreviousCharacter(item, end);
         prev != std::string_view::npos && IsSpaceAt(item, prev, space) && prev + space == end;
         prev = PreviousCharacter(item, end)) {
        end = prev;
    }
    return item.substr(0, end);
}

namespace {

constexpr unsigned kOpenGap = 0x816B;   // 〔
constexpr unsigned kCloseGap = 0x816C;  // 〕
// The longest word in 〔〕 taken for a gap, in characters.
constexpr std::size_t kGapWordCharacters = 16;

// Codes as CharCodeAt makes them: the two-byte codes are all above 0xFF, so the one-byte 'X'
// cannot clash with them.
bool IsGapMark(unsigned code) {
    return code == 0x819B     // ○
           || code == 0x815A  // 〇
           || code == 0x817E  // ×
           || code == 0x8151  // ＿
           || code == 0x8277  // Ｘ
           || code == 'X';
}

unsigned CharCodeAt(std::string_view line, std::size_t i, std::size_t length) {
    return length == 2 ? CodeAt(line, i) : static_cast<unsigned char>(line[i]);
}

// Whether the line holds nothing but spaces before `begin` and from `end`.
bool OnlySpacesOutside(std::string_view line, std::size_t begin, std::size_t end) {
    // Walks the range space by space; any other character makes it false, and an empty range is
    // true.
    const auto spaces = [&](std::size_t from, std::size_t to) {
        std::size_t space = 0;
        for (std::size_t i = from; i < to; i += space) {
            if (!IsSpaceAt(line, i, space)) return false;
        }
        return true;
    };
    return spaces(0, begin) && spaces(end, line.size());
}

}  // namespace

std::optional<LineItem> PlaceholderAt(std::string_view line, std::size_t at, std::size_t& next) {
    static const std::string check = SjisFromUtf8("【要確認】");
    const std::size_t length = Cp932CharLength(line, at);
    // By default the walk goes on after this one character.
    next = at + length;
    if (HasAt(line, at, check)) {
        next = at + check.size();
        return LineItem{at, check.size()};
    }
    const unsigned code = CharCodeAt(line, at, length);
    // A gap in 〔〕 holds 1 to kGapWordCharacters characters: "〔会社名〕" finds 〕 at n = 3 and is 10
    // bytes; "〔〕" is none, and with no 〕 within reach `next` stays just after 〔.
    if (code == kOpenGap) {
        std::size_t i = at + length;
        for (std::size_t n = 0; i < line.size() && n <= kGapWordCharacters; ++n) {
            const std::size_t step = Cp932CharLength(line, i);
            if (CharCodeAt(line, i, step) == kCloseGap) {
                if (n == 0) return std::nullopt;
                next = i + step;
                return LineItem{at, next - at};
            }
            i += step;
        }
        return std::nullopt;
    }
    if (!IsGapMark(code)) return std::nullopt;
    std::size_t end = at;
    std::size_t count = 0;
    // A run of the same mark in the same width; the mark in the other width ends it.
    while (end < line.size() && Cp932CharLength(line, end) == length &&
           CharCodeAt(line, end, length) == code) {
        end += length;
        ++count;
    }
    next = end;
    // next is already past the whole run, found or not, so the run is not looked at again from its
    // second mark. A line of only ＿ and spaces is a rule, not a gap.
    if (count < 2 || OnlySpacesOutside(line, at, end)) return std::nullopt;
    // Only the half-width X is checked for Latin letters or digits beside it: "XXL" and "AXX" give
    // nothing.
    if (code == 'X') {
        const std::size_t before = PreviousCharacter(line, at);
        if (before != std::string_view::npos &&
            IsAsciiAlnum(static_cast<unsigned char>(line[before]))) {
            return std::nullopt;
        }
        if (end < line.size() && IsAsciiAlnum(static_cast<unsigned char>(line[end]))) {
            return std::nullopt;
        }
    }
    return LineItem{at, end - at};
}

// A quick test for a walk's character; the longer checks are left to PlaceholderAt.
bool MayStartPlaceholder(unsigned code) {
    return code == kOpenGap || code == 0x8179 /* 【 */ || IsGapMark(code);
}

// A line greets when it holds any of these phrases anywhere.
bool IsGreetingLine(std::string_view line) {
    static const Words greetings{"お世話になっております",
                                 "お世話になります",
                                 "お世話様です",
                                 "お世話さまです",
                                 "お疲れ様です",
                                 "お疲れさまです",
                                 "おつかれさまです",
                                 "ご無沙汰しております",
                                 "ご無沙汰いたしております",
                                 "はじめまして",
                                 "初めまして",
                                 "拝啓",
                                 "こんにちは",
                                 "こんばんは",
                                 "おはようございます",
                                 "いつもありがとうございます",
                                 "突然のご連絡失礼いたします",
                                 "突然のメール失礼いたします"};
    return greetings.AnyIn(line);
}

bool IsSenderNameLine(std::string_view line) {
    static const Words introductions{"と申します", "でございます"};
    if (introductions.AnyIn(line)) return true;
    // "…の鈴木です": a short name between "の" and "です", without punctuation.
    static const std::string no = SjisFromUtf8("の");
    static const std::string desu = SjisFromUtf8("です");
    static const Words breaks{"、", "。", "，", "．"};
    // Tries each です in turn (SjisPos's skip) until none is left, then gives false.
    for (std::size_t skip = 0;; ++skip) {
        const std::size_t found = SjisPos(line, desu, skip);
        if (found == 0) return false;
        // SjisPos is 1-based, so at is the byte offset of です.
        const std::size_t at = found - 1;
        // The last "の" before it, no more than eight characters away.
        std::size_t pos = at;
        // Looks back at most nine characters; a comma or full stop in between ends the look, and a
        // の right before です, with nothing between, does not count. "営業部の鈴木です" passes: 木, 鈴, then の
        // with two characters between.
        for (int n = 0; n < 9; ++n) {
            const std::size_t prev = PreviousCharacter(line, pos);
            if (prev == std::string_view::npos) break;
            const std::string_view ch = line.substr(prev, pos - prev);
            if (breaks.AnyIn(ch)) break;
            if (ch == no) {
                if (pos != at) return true;
                break;
            }
            pos = prev;
        }
    }
}

bool IsAttributionLine(std::string_view line) {
    static const Words marks{"からのメール", "wrote", "書きました", "のメッセージ"};
    // The line must end in ':' or in the two-byte "\x81\x46" starting a character, and hold one of
    // the marks; a colon alone, or a mark without a colon at the end, is no attribution.
    const bool colon = line.ends_with(':') ||
                       (line.ends_with("\x81\x46") && BeginsCp932Character(line, line.size() - 2));
    return colon && marks.AnyIn(line);
}

}  // namespace tabiro::send_check
