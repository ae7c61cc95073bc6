/*
 * Converts texts between bytes and Base64 and between Shift_JIS and EUC-JP, and guesses a Japanese
 * encoding from the first byte that decides it. Base64 goes through precomputed tables, so three
 * bytes or four symbols take two lookups. Base64Decoder keeps a partly read group in its members
 * across Feed calls, and Finish writes that group and resets the decoder. Both converters compute
 * the two-byte codes arithmetically, stop at 0x1A, and add the bytes left after it to an
 * EndOfText.
 */
#include "commands/byte_encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/utf8.h"

namespace tabiro {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kEndOfText = 0x1A;

// The value is -1 for any byte outside the alphabet, "=" included, so Feed tells "=" apart by
// comparing the character itself.
constexpr std::array<signed char, 256> kSextets = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
    return table;
}();

// The two symbols of every twelve bits: three bytes take two lookups instead of four.
constexpr std::array<std::array<char, 2>, 4096> kSymbolPairs = [] {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t v = 0; v < table.size(); ++v)
        table[v] = {kAlphabet[v >> 6], kAlphabet[v & 0x3F]};
    return table;
}();

// The twelve bits of every pair of symbols, kNoPairValue where either is none ("=" included):
// a group of four takes two lookups. Made at first use (too big a loop for every compiler's
// constant evaluation).
constexpr std::uint16_t kNoPairValue = 0x8000;
using SymbolPairTable = std::array<std::uint16_t, 65536>;
// Indexed by first byte * 256 + second byte: "TW" gives (19 << 6) | 22 = 0x4D6.
const SymbolPairTable& SymbolPairValues() {
    static const SymbolPairTable table = [] {
        SymbolPairTable values{};
        for (std::size_t pair = 0; pair < values.size(); ++pair) {
            const int first = kSextets[pair >> 8];
            const int second = kSextets[pair & 0xFF];
            values[pair] = first < 0 || second < 0
                               ? kNoPairValue
                               : static_cast<std::uint16_t>((first << 6) | second);
        }
        return values;
    }();
    return table;
}

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool IsContinuation(std::string_view bytes, std::size_t i) {
    return i < bytes.size() && (Byte(bytes, i) & 0xC0) == 0x80;
}

// The number of continuation bytes a UTF-8 lead byte asks for; 0 when it is none.
int Utf8Continuations(unsigned char b) {
    if ((b & 0xE0) == 0xC0) return 1;
    if ((b & 0xF0) == 0xE0) return 2;
    if ((b & 0xF8) == 0xF0) return 3;
    if ((b & 0xFC) == 0xF8) return 4;
    if ((b & 0xFE) == 0xFC) return 5;
    return 0;
}

// The guess and the byte it was made at (the end when undecided).
std::pair<JapaneseEncoding, std::size_t> GuessWithPlace(std::string_view bytes) {
    // ASCII decides nothing, so an ASCII-only text stays Undecided, with the place at its end.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '$') {
            return {JapaneseEncoding::Jis, i};
        }
        if (b < 0x80) continue;
        if (b >= 0x81 && b <= 0x9F) return {JapaneseEncoding::ShiftJis, i};
        if (const int n = Utf8Continuations(b)) {
            bool all = true;
            for (int k = 1; k <= n && all; ++k) all = IsContinuation(bytes, i + k);
            if (all) return {JapaneseEncoding::Utf8, i};
        }
        if (b >= 0xA1 && b <= 0xDF) return {JapaneseEncoding::EucJp, i};
        // A partner byte of 0xA0 or less, or no partner at the end, decides Shift_JIS; a higher
        // partner leaves this byte undecided and the scan goes on.
        const unsigned char next = i + 1 < bytes.size() ? Byte(bytes, i + 1) : 0;
        if (next <= 0xA0) return {JapaneseEncoding::ShiftJis, i};
    }
    return {JapaneseEncoding::Undecided, bytes.size()};
}

// Only a U+FFFD reported one byte long fails the check.
bool IsUtf8Throughout(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Decoded c = utf8::DecodeAt(bytes, i);
        if (c.codePoint == 0xFFFD && c.length == 1) return false;
        i += c.length;
    }
    return true;
}

}  // namespace

// Each whole group of three bytes forms 24 bits, split into two 12-bit halves: "Man" is 0x4D616E,
// whose halves 0x4D6 and 0x16E give "TW" and "Fu".
std::string Base64Encode(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (Byte(bytes, i) << 16) | (Byte(bytes, i + 1) << 8) | Byte(bytes, i + 2);
        std::memcpy(o, kSymbolPairs[v >> 12].data(), 2);
        std::memcpy(o + 2, kSymbolPairs[v & 0xFFF].data(), 2);
        o += 4;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    const std::size_t left = bytes.size() - i;
    // One or two bytes left are zero-filled to 24 bits: "M" gives 0x4D0000, then "T", "Q" and
    // "==".
    if (left > 0) {
        const unsigned v = (Byte(bytes, i) << 16) | (left == 2 ? Byte(bytes, i + 1) << 8 : 0u);
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(left == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64Decoder::Feed(std::string_view text) {
    const SymbolPairTable& pairValues = SymbolPairValues();
    // At most three bytes for every four symbols of this part, plus three for a group begun in an
    // earlier call; the string is trimmed at the end.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        // Four symbols at the start of a group, the usual case, go at once.
        if (symbols_ == 0 && end - p >= 4) {
            const unsigned high = pairValues[(p[0] << 8) | p[1]];
            const unsigned low = pairValues[(p[2] << 8) | p[3]];
            // If either pair holds "=", a line break or any other byte, kNoPairValue is set, and
            // the byte path below reads one symbol instead.
            if (((high | low) & kNoPairValue) == 0) {
                const unsigned v = (high << 12) | low;
                *o++ = static_cast<char>(v >> 16);
                *o++ = static_cast<char>((v >> 8) & 0xFF);
                *o++ = static_cast<char>(v & 0xFF);
                p += 4;
                continue;
            }
        }
        const unsigned char ch = *p++;
        const signed char value = kSextets[ch];
        // This test comes first because kSextets gives -1 for "=". It adds a zero sextet and
        // counts as padding.
        if (ch == '=') {
            group_ <<= 6;
            ++symbols_;
            ++padding_;
        } else if (value >= 0) {
            group_ = (group_ << 6) | static_cast<unsigned>(value);
            ++symbols_;
            padding_ = 0;  // a "=" inside a group is a zero sextet, not padding
        } else {
            continue;  // line breaks, spaces and any other byte are skipped
        }
        if (symbols_ == 4) o = Flush(o);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string Base64Decoder::Finish() {
    std::string out(3, '\0');
    // A short last group counts as padded; one symbol holds no byte.
    char* o = symbols_ > 1 ? Flush(out.data()) : out.data();
    out.resize(static_cast<std::size_t>(o - out.data()));
    // This reset is needed when a single symbol was left over, since Flush never saw it.
    symbols_ = padding_ = 0;
    group_ = 0;
    return out;
}

char* Base64Decoder::Flush(char* o) {
    // Four symbols give three bytes, less one for each closing "=" and for each missing one.
    const int missing = 4 - symbols_;
    group_ <<= 6 * missing;
    // "TQ==" has 4 symbols and 2 padding, giving 1 byte; a short "TWE" at Finish has 3 symbols and
    // 1 missing, giving 2 bytes; the max keeps "====" at 0 bytes instead of -1.
    const int bytes = std::max(0, 3 - padding_ - missing);
    for (int k = 0; k < bytes; ++k) *o++ = static_cast<char>((group_ >> (16 - 8 * k)) & 0xFF);
    group_ = 0;
    symbols_ = padding_ = 0;
    return o;
}

std::string Base64Decode(std::string_view text) {
    Base64Decoder decoder;
    std::string out = decoder.Feed(text);
    out += decoder.Finish();
    return out;
}

JapaneseEncoding GuessJapaneseEncoding(std::string_view bytes) {
    return GuessWithPlace(bytes).first;
}

// ToEucJp runs on every decided guess except EUC-JP, UTF-8 and JIS included; FromEucJp runs on
// EUC-JP and JIS, and on UTF-8 when the deciding line fails the check.
EucJpVerdict CheckEucJpConversion(EucJpConversion conversion, std::string_view bytes) {
    const auto [guess, at] = GuessWithPlace(bytes);
    if (guess == JapaneseEncoding::Undecided) return EucJpVerdict::Undecided;
    if (conversion == EucJpConversion::ToEucJp) {
        return guess == JapaneseEncoding::EucJp ? EucJpVerdict::AlreadyEucJp : EucJpVerdict::Runs;
    }
    if (guess == JapaneseEncoding::ShiftJis) return EucJpVerdict::AlreadyShiftJis;
    if (guess == JapaneseEncoding::Utf8) {
        const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        if (IsUtf8Throughout(bytes.substr(at, lineEnd - at))) return EucJpVerdict::Utf8;
    }
    return EucJpVerdict::Runs;
}

std::string SjisToEucJp(std::string_view bytes) {
    EndOfText endOfText;
    return SjisToEucJp(bytes, endOfText);
}

std::string SjisToEucJp(std::string_view bytes, EndOfText& endOfText) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == kEndOfText) {
            // Bytes after 0x1A are counted and not copied: "AB\x1AC" gives "AB" and adds 1.
            endOfText.Reach(bytes.size() - i - 1);
            break;
        }
        if ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) {
            if (i + 1 >= bytes.size()) {
                out.push_back(static_cast<char>(b));
                break;
            }
            const unsigned char trail = Byte(bytes, ++i);
            // Shift_JIS row pairs to JIS X 0208 row and cell.
            unsigned lead = b >= 0xE0 ? b - 0x40u : b;
            unsigned row = (lead - 0x81) * 2 + 0x21;
            unsigned cell;
            // Each lead byte covers two rows: trail bytes from 0x9F take the second row, starting
            // at cell 0x21. Below 0x9F the cell skips 0x7F, so trails 0x7E and 0x80 give cells
            // 0x5F and 0x60. Example: 0x88 0x9F gives row 0x30 and cell 0x21, written as 0xB0
            // 0xA1.
            if (trail >= 0x9F) {
                ++row;
                cell = trail - 0x9Fu + 0x21;
            } else {
                cell = trail - 0x40u + 0x21 - (trail >= 0x80 ? 1 : 0);
            }
            out.push_back(static_cast<char>((row | 0x80) & 0xFF));
            out.push_back(static_cast<char>((cell | 0x80) & 0xFF));
        } else if (b >= 0xA0 && b <= 0xDF) {
            out.push_back('\x8E');
            out.push_back(static_cast<char>(b));
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

std::string EucJpToSjis(std::string_view bytes) {
    EndOfText endOfText;
    return EucJpToSjis(bytes, endOfText);
}

std::string EucJpToSjis(std::string_view bytes, EndOfText& endOfText) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == kEndOfText) {
            endOfText.Reach(bytes.size() - i - 1);
            break;
        }
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        if (i + 1 >= bytes.size()) {
            out.push_back(static_cast<char>(b));
            break;
        }
        const unsigned char second = Byte(bytes, ++i);
        // A 0x8E pair keeps only its second byte. A 0x1A in that place ends the text too, and the
        // bytes after it are counted.
        if (b == 0x8E) {
            if (second == kEndOfText) {
                endOfText.Reach(bytes.size() - i - 1);
                break;
            }
            out.push_back(static_cast<char>(second));
            continue;
        }
        // Example: 0xB0 0xA1 gives j1 0x30 and j2 0x21, so s1 is 7 + 0x81 = 0x88; j1 is even, so
        // s2 is 0x21 + 0x7D = 0x9E, stepped past 0x7F to 0x9F.
        const int j1 = b & 0x7F;
        const int j2 = second & 0x7F;
        int s1 = ((j1 - 0x21) >> 1) + 0x81;
        if (s1 > 0x9F) s1 += 0x40;
        int s2 = j2 + ((j1 & 1) ? 0x1F : 0x7D);
        // Odd rows take trail bytes from 0x40 and step over 0x7F; even rows start at 0x9F.
        if (s2 >= 0x7F) ++s2;
        out.push_back(static_cast<char>(s1 & 0xFF));
        out.push_back(static_cast<char>(s2 & 0xFF));
    }
    return out;
}

}  // namespace tabiro
