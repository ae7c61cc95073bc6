// Byte-string primitives on Shift_JIS (code page 932) texts. Positions are 1-based byte
// indices with 0 for "not found"; lengths count bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabiro {

inline constexpr std::string_view kCrLf = "\r\n";

// The double-byte test of the search primitives: a byte in 0x81-0x9F or 0xE0-0xEF followed by
// a byte in 0x40-0xFC other than 0x7F. `i` is 0-based; a lead byte in the last position stands
// alone.
bool StartsSearchDoubleByte(std::string_view text, std::size_t i);
constexpr bool IsSearchLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
// Whether `pos` begins a character under that test, judged backwards from `pos` (a walk from
// the start of `text` would say the same).
bool BeginsSearchCharacter(std::string_view text, std::size_t pos);

// The code page's lead bytes (0x81-0x9F, 0xE0-0xFC), used by the replace primitives.
constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A second byte of a double-byte character, under both the search and the code page's rules.
constexpr bool IsCp932TrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Whether `pos` begins a character under the code page's tables (Cp932CharLength), judged
// backwards from `pos`.
bool BeginsCp932Character(std::string_view text, std::size_t pos);

// Position of the occurrence of `pattern` that has `skip` earlier ones; matches start only
// where a character begins, and occurrences may overlap.
std::size_t SjisPos(std::string_view text, std::string_view pattern, std::size_t skip = 0);

// First occurrence ignoring the case of ASCII letters. Only bytes that are characters of their
// own are folded: the second byte of a double-byte character is compared as it is.
std::size_t SjisPosNoCase(std::string_view text, std::string_view pattern);

// The bytes before the first `delimiter`; `text` keeps what follows the delimiter. Without a
// delimiter the whole text is returned and `text` becomes empty.
std::string_view CutToken(std::string_view delimiter, std::string_view& text);

// CutToken with the delimiter found ignoring the case of ASCII letters (SjisPosNoCase).
std::string_view CutTokenNoCase(std::string_view delimiter, std::string_view& text);

std::string_view LeftStr(std::string_view text, std::int64_t n);
std::string_view RightStr(std::string_view text, std::int64_t n);

// Leading white space, optional sign, decimal digits; wraps modulo 2^32.
std::int32_t ValInt(std::string_view text);
std::string DigitsOnly(std::string_view text);
bool IsNumberText(std::string_view text);

std::string ReplaceAllText(std::string_view text, std::string_view find,
                           std::string_view replacement);
std::string ReplaceAllNoCase(std::string_view text, std::string_view find,
                             std::string_view replacement);

// The lower-cased copy used by the case-blind replacement: same byte length; ASCII letters and
// the full-width Latin, Greek and Cyrillic capitals are lowered, second bytes are left alone.
std::string LowerCp932(std::string_view text);

// "\a" "\b" "\f" "\v" "\r" "\n" "\t" become BEL BS FF VT CR LF TAB, in that order.
std::string ExpandEscapes(std::string_view text);

// Lays out a decimal number text by a "##.###"-style pattern, without rounding.
std::string FormatNumber(std::string_view pattern, std::string_view number);

// Characters as UTF-16 code units: a valid double-byte character counts one, every other
// byte (CR and LF included, and bytes that are no valid character) counts one.
std::size_t CharCount(std::string_view text);

}  // namespace tabiro
