#include "commands/byte_encodings.h"

#include <algorithm>
#include <array>

namespace tabiro {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kEndOfText = 0x1A;

constexpr std::array<signed char, 256> kSextets = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
    return table;
}();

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

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (Byte(bytes, i) << 16) | (Byte(bytes, i + 1) << 8) | Byte(bytes, i + 2);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 0x3F];
        *o++ = kAlphabet[(v >> 6) & 0x3F];
        *o++ = kAlphabet[v & 0x3F];
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        const unsigned v = (Byte(bytes, i) << 16) | (left == 2 ? Byte(bytes, i + 1) << 8 : 0u);
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(left == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::size_t Base64GroupsEnd(std::string_view text) {
    std::size_t end = 0;
    int symbols = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=' && kSextets[static_cast<unsigned char>(c)] < 0) {
            if (symbols == 0) end = i + 1;  // between groups: may go with the ones before
            continue;
        }
        if (++symbols == 4) {
            symbols = 0;
            end = i + 1;
        }
    }
    return end;
}

std::string Base64Decode(std::string_view text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    char* o = out.data();
    unsigned group = 0;
    int symbols = 0;  // read into the group, padding included
    int padding = 0;  // "=" at the group's end
    auto flush = [&] {
        // Four symbols give three bytes, less one for each closing "=" and for each missing one.
        const int missing = 4 - symbols;
        group <<= 6 * missing;
        const int bytes = std::max(0, 3 - padding - missing);
        for (int k = 0; k < bytes; ++k) *o++ = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
        group = 0;
        symbols = padding = 0;
    };
    for (char c : text) {
        const signed char value = kSextets[static_cast<unsigned char>(c)];
        if (c == '=') {
            group <<= 6;
            ++symbols;
            ++padding;
        } else if (value >= 0) {
            group = (group << 6) | static_cast<unsigned>(value);
            ++symbols;
            padding = 0;  // a "=" inside a group is a zero sextet, not padding
        } else {
            continue;
        }
        if (symbols == 4) flush();
    }
    if (symbols > 1) flush();  // a short last group counts as padded; one symbol holds no byte
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

JapaneseEncoding GuessJapaneseEncoding(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '$') return JapaneseEncoding::Jis;
        if (b < 0x80) continue;
        if (b >= 0x81 && b <= 0x9F) return JapaneseEncoding::ShiftJis;
        if (const int n = Utf8Continuations(b)) {
            bool all = true;
            for (int k = 1; k <= n && all; ++k) all = IsContinuation(bytes, i + k);
            if (all) return JapaneseEncoding::Utf8;
        }
        if (b >= 0xA1 && b <= 0xDF) return JapaneseEncoding::EucJp;
        const unsigned char next = i + 1 < bytes.size() ? Byte(bytes, i + 1) : 0;
        if (next <= 0xA0) return JapaneseEncoding::ShiftJis;
    }
    return JapaneseEncoding::Undecided;
}

std::string SjisToEucJp(std::string_view bytes) {
    bool endOfText = false;
    return SjisToEucJp(bytes, endOfText);
}

std::string SjisToEucJp(std::string_view bytes, bool& endOfText) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == kEndOfText) {
            endOfText = true;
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
    bool endOfText = false;
    return EucJpToSjis(bytes, endOfText);
}

std::string EucJpToSjis(std::string_view bytes, bool& endOfText) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = Byte(bytes, i);
        if (b == kEndOfText) {
            endOfText = true;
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
        if (b == 0x8E) {
            if (second == kEndOfText) {
                endOfText = true;
                break;
            }
            out.push_back(static_cast<char>(second));
            continue;
        }
        const int j1 = b & 0x7F;
        const int j2 = second & 0x7F;
        int s1 = ((j1 - 0x21) >> 1) + 0x81;
        if (s1 > 0x9F) s1 += 0x40;
        int s2 = j2 + ((j1 & 1) ? 0x1F : 0x7D);
        if (s2 >= 0x7F) ++s2;
        out.push_back(static_cast<char>(s1 & 0xFF));
        out.push_back(static_cast<char>(s2 & 0xFF));
    }
    return out;
}

}  // namespace tabiro
