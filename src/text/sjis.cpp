#include "text/sjis.h"

#include <algorithm>
#include <array>

#include "text/sjis_chars.h"

namespace tabiro {
namespace {

constexpr unsigned char AsciiUpper(unsigned char b) {
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 0x20) : b;
}

unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Width of the character starting at `i` under the search primitives' test.
std::size_t SearchWidth(std::string_view text, std::size_t i) {
    return StartsSearchDoubleByte(text, i) ? 2 : 1;
}

// Marks which bytes of `text` are second bytes of double-byte characters under the search test.
template <typename Visit>
void WalkSearchChars(std::string_view text, std::size_t from, Visit&& visit) {
    for (std::size_t i = from; i < text.size();) {
        std::size_t w = SearchWidth(text, i);
        if (!visit(i, w)) return;
        i += w;
    }
}

// Case-blind comparison of `pattern` with the text at `start` (a character start).
bool MatchesNoCase(std::string_view text, std::size_t start, std::string_view pattern) {
    if (pattern.size() > text.size() - start) return false;
    bool textTrail = false;
    bool patternTrail = false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        std::size_t j = start + k;
        unsigned char t = At(text, j);
        unsigned char p = At(pattern, k);
        unsigned char tf = textTrail ? t : AsciiUpper(t);
        unsigned char pf = patternTrail ? p : AsciiUpper(p);
        if (tf != pf) return false;
        textTrail = !textTrail && StartsSearchDoubleByte(text, j);
        patternTrail = !patternTrail && StartsSearchDoubleByte(pattern, k);
    }
    return true;
}

// How many bytes that pass `isLead` stand just before `pos`. A byte outside the lead range
// always ends a character, so only this run matters to where characters begin: its bytes pair
// up from its start (every lead byte is a second byte too).
std::size_t LeadRunBefore(std::string_view text, std::size_t pos, bool (*isLead)(unsigned char)) {
    std::size_t run = 0;
    while (run < pos && isLead(At(text, pos - 1 - run))) ++run;
    return run;
}

// Whether `pos` begins a character by the code page's lead-byte table, where every byte after a
// lead counts as its second byte.
bool BeginsCharacter(std::string_view text, std::size_t pos) {
    return LeadRunBefore(text, pos, IsCp932LeadByte) % 2 == 0;
}

// The search and the code page tests judged backwards. An odd run leaves the byte before `pos`
// as a lead, which takes `pos` as its second byte when it can be one.
bool BeginsCharacterBackwards(std::string_view text, std::size_t pos,
                              bool (*isLead)(unsigned char)) {
    return LeadRunBefore(text, pos, isLead) % 2 == 0 || pos >= text.size() ||
           !IsCp932TrailByte(At(text, pos));
}

// First place of `find` in `rest` that is not the second byte of a double-byte character by
// the code page's lead-byte table, walking from the start of `rest`; npos if none.
std::size_t FindAtCharStart(std::string_view rest, std::string_view find) {
    for (std::size_t cand = rest.find(find); cand != std::string_view::npos;
         cand = rest.find(find, cand + 1)) {
        if (BeginsCharacter(rest, cand)) return cand;
    }
    return std::string_view::npos;
}

template <typename Locate>
std::string ReplaceLoop(std::string_view text, std::string_view find, std::string_view replacement,
                        Locate&& locate) {
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = locate(pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

constexpr std::array<unsigned char, 256> kLowerAscii = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<unsigned char>((i >= 'A' && i <= 'Z') ? i + 0x20 : i);
    }
    return t;
}();

// Lower case of a double-byte character, or the code itself.
unsigned LowerDoubleByte(unsigned code) {
    if (code >= 0x8260 && code <= 0x8279) return code + 0x21;  // full-width Latin
    if (code >= 0x839F && code <= 0x83B6) return code + 0x20;  // Greek
    if (code >= 0x8440 && code <= 0x8460) {                    // Cyrillic; 0x847F is no letter
        unsigned index = code - 0x8440;
        return index < 15 ? 0x8470 + index : 0x8471 + index;
    }
    return code;
}

}  // namespace

bool StartsSearchDoubleByte(std::string_view text, std::size_t i) {
    if (text.size() < 2 || i >= text.size()) return false;
    unsigned char next = i + 1 < text.size() ? At(text, i + 1) : 0;
    return IsSearchLeadByte(At(text, i)) && IsCp932TrailByte(next);
}

bool BeginsSearchCharacter(std::string_view text, std::size_t pos) {
    return BeginsCharacterBackwards(text, pos, IsSearchLeadByte);
}

bool BeginsCp932Character(std::string_view text, std::size_t pos) {
    return BeginsCharacterBackwards(text, pos, IsCp932LeadByte);
}

std::size_t SjisPos(std::string_view text, std::string_view pattern, std::size_t skip) {
    if (pattern.empty() || text.empty()) return 0;
    std::size_t found = 0;
    for (std::size_t cand = text.find(pattern); cand != std::string_view::npos;
         cand = text.find(pattern, cand + 1)) {
        if (!BeginsSearchCharacter(text, cand)) continue;  // a second byte
        if (++found > skip) return cand + 1;
    }
    return 0;
}

std::size_t SjisPosNoCase(std::string_view text, std::string_view pattern) {
    if (pattern.empty() || text.empty()) return 0;
    std::size_t result = 0;
    WalkSearchChars(text, 0, [&](std::size_t i, std::size_t) {
        if (MatchesNoCase(text, i, pattern)) {
            result = i + 1;
            return false;
        }
        return true;
    });
    return result;
}

namespace {

std::string_view CutAt(std::size_t p, std::size_t delimiterSize, std::string_view& text) {
    if (p == 0) {
        std::string_view all = text;
        text = {};
        return all;
    }
    std::string_view head = text.substr(0, p - 1);
    text.remove_prefix(p - 1 + delimiterSize);
    return head;
}

}  // namespace

std::string_view CutToken(std::string_view delimiter, std::string_view& text) {
    return CutAt(SjisPos(text, delimiter, 0), delimiter.size(), text);
}

std::string_view CutTokenNoCase(std::string_view delimiter, std::string_view& text) {
    return CutAt(SjisPosNoCase(text, delimiter), delimiter.size(), text);
}

std::string_view LeftStr(std::string_view text, std::int64_t n) {
    if (n <= 0) return {};
    return text.substr(0, static_cast<std::size_t>(n));
}

std::string_view RightStr(std::string_view text, std::int64_t n) {
    if (n <= 0) return {};
    auto count = static_cast<std::size_t>(n);
    if (count >= text.size()) return text;
    return text.substr(text.size() - count);
}

std::int32_t ValInt(std::string_view text) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') out.push_back(c);
    }
    return out;
}

bool IsNumberText(std::string_view text) {
    return text.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::string ReplaceAllText(std::string_view text, std::string_view find,
                           std::string_view replacement) {
    return ReplaceLoop(text, find, replacement, [&](std::size_t from) {
        std::string_view rest = text.substr(from);
        std::size_t hit = FindAtCharStart(rest, find);
        return hit == std::string_view::npos ? hit : from + hit;
    });
}

std::string LowerCp932(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        unsigned char b = At(out, i);
        if (IsCp932LeadByte(b) && i + 1 < out.size()) {
            unsigned code = (static_cast<unsigned>(b) << 8) | At(out, i + 1);
            unsigned lower = LowerDoubleByte(code);
            out[i] = static_cast<char>(lower >> 8);
            out[i + 1] = static_cast<char>(lower & 0xFF);
            i += 2;
        } else {
            out[i] = static_cast<char>(kLowerAscii[b]);
            ++i;
        }
    }
    return out;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view find,
                             std::string_view replacement) {
    // The lower-cased copy keeps every byte position, and its character starts are those of the
    // text, since lowering never turns a byte into or out of a lead byte.
    const std::string lowered = LowerCp932(text);
    const std::string lowFind = LowerCp932(find);
    return ReplaceLoop(text, find, replacement, [&](std::size_t from) {
        std::string_view rest = std::string_view(lowered).substr(from);
        std::size_t hit = FindAtCharStart(rest, lowFind);
        return hit == std::string_view::npos ? hit : from + hit;
    });
}

std::string ExpandEscapes(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEscapes{{
        {"\\a", "\a"},
        {"\\b", "\b"},
        {"\\f", "\f"},
        {"\\v", "\v"},
        {"\\r", "\r"},
        {"\\n", "\n"},
        {"\\t", "\t"},
    }};
    std::string out(text);
    for (const auto& [escape, control] : kEscapes) {
        if (out.find(escape) != std::string::npos) out = ReplaceAllText(out, escape, control);
    }
    return out;
}

std::string FormatNumber(std::string_view pattern, std::string_view number) {
    if (!IsNumberText(number)) return std::string(number);
    std::size_t patternDot = pattern.find('.');
    std::size_t numberDot = number.find('.');
    std::string_view intPattern = pattern.substr(0, patternDot);
    std::string_view intDigits = number.substr(0, numberDot);

    std::size_t places =
        static_cast<std::size_t>(std::count(intPattern.begin(), intPattern.end(), '#'));
    std::string out(intDigits.substr(intDigits.size() > places ? intDigits.size() - places : 0));

    if (patternDot != std::string_view::npos && numberDot != std::string_view::npos) {
        std::string_view fracPattern = pattern.substr(patternDot + 1);
        std::string_view fracDigits = number.substr(numberDot + 1);
        out.push_back('.');
        std::size_t next = 0;
        for (char c : fracPattern) {
            if (c == '#' && next < fracDigits.size()) out.push_back(fracDigits[next++]);
        }
    }
    return out;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    ForEachCp932Char(text, [&](std::string_view) { ++count; });
    return count;
}

}  // namespace tabiro
