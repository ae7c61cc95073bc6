// Writes what glibc's iconv says of code page 932, once at build time, as C++ tables for the
// codec: every single byte and every double-byte code decoded, and every UTF-16 unit encoded.
// Asking iconv at run time took 8 ms at every start of the filter and of the window.
#include <iconv.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/sjis.h"

namespace {

// Converts one character; empty when it has no conversion.
class Converter {
  public:
    // When iconv_open fails, cd_ holds (iconv_t)-1; the destructor and Opened test for that value,
    // and main checks Opened before any Run.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string Run(std::string_view in) {
        // Calling iconv with all null arguments puts the descriptor back in its initial state, so
        // nothing left from the previous character affects this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // The input is copied because iconv advances a non-const char* through its input.
        std::string input(in);
        char* inPtr = input.data();
        std::size_t inLeft = input.size();
        // Sixteen bytes are more than one character needs; a longer result makes iconv fail, and
        // Run then returns empty.
        std::array<char, 16> buffer{};
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        // A conversion error, or input left unconverted (a lead byte whose trail byte does not
        // complete a character), gives empty, which the callers read as "no conversion".
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return {};
        }
        return std::string(buffer.data(), buffer.size() - outLeft);
    }

  private:
    iconv_t cd_;
};

unsigned FromUtf16Be(const std::string& s) {
    // A surrogate pair (4 bytes) or an empty result gives 0, which is the same value the tables
    // use for "none".
    if (s.size() != 2) return 0;  // code page 932 maps only into the BMP
    return (static_cast<unsigned char>(s[0]) << 8) | static_cast<unsigned char>(s[1]);
}

// One byte gives its own value; two give a big-endian code, e.g. 0x81 0x60 -> 0x8160. Anything
// else gives 0, which main treats as no code.
unsigned CodeOf(const std::string& bytes) {
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        return (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
    }
    return 0;
}

}  // namespace

int main() {
    Converter decoder("UTF-16BE", "CP932");
    Converter encoder("CP932", "UTF-16BE");
    if (!decoder.Opened() || !encoder.Opened()) {
        std::fputs("cp932_iconv_gen: iconv has no CP932\n", stderr);
        return 1;
    }
    std::puts("// Made at build time by cp932_iconv_gen from glibc's iconv.");
    std::puts("// The character of each single byte that is one (0: none), by byte.");
    std::puts("constexpr char16_t kIconvSingles[256] = {");
    for (int b = 0; b < 0x100; ++b) {
        unsigned u = 0;
        // Bytes below 0x20, 0x7F and lead bytes are never sent to iconv and stay 0; a lead byte
        // alone is not a character.
        if (b >= 0x20 && b != 0x7F && !tabiro::IsCp932LeadByte(static_cast<unsigned char>(b))) {
            u = FromUtf16Be(decoder.Run(std::string(1, static_cast<char>(b))));
        }
        // Sixteen entries per output line, so row b/16 of the table holds bytes b&0xF0 to b|0x0F.
        std::printf("0x%04X,%s", u, b % 16 == 15 ? "\n" : " ");
    }
    std::puts("};");
    std::puts("// {code, character} of every double-byte code iconv decodes, in code order.");
    std::puts("constexpr IconvPair kIconvDecoded[] = {");
    // Lead and trail both increase, so the pairs come out in ascending code order; trail bytes
    // 0x40-0xFC without 0x7F are all the second bytes a double-byte code can have.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!tabiro::IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (const unsigned u = FromUtf16Be(decoder.Run(bytes))) {
                std::printf("{0x%04X, 0x%04X},\n", (lead << 8) | trail, u);
            }
        }
    }
    std::puts("};");
    std::puts("// {code, character} of every UTF-16 unit iconv encodes, in unit order.");
    std::puts("constexpr IconvPair kIconvEncoded[] = {");
    // The unit 0 is skipped because 0 is the "none" value, and 0xFFFF is excluded by the bound.
    // Lone surrogates are skipped because they are not valid UTF-16BE input.
    for (unsigned u = 1; u < 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const std::string be{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
        // A one-byte result gives a code below 0x100, so single bytes and double-byte codes share
        // this table.
        if (const unsigned code = CodeOf(encoder.Run(be))) {
            std::printf("{0x%04X, 0x%04X},\n", code, u);
        }
    }
    std::puts("};");
    return 0;
}
