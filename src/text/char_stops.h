// A set of Shift_JIS characters to stop at, and a walk that passes every other character
// quickly: for the checks that look closely at a few characters of a big text. Characters are
// told as the code page walk tells them (sjis_chars.h): a lead byte with a valid second byte is
// one double-byte character, named by its code (lead << 8 | second); any other byte is a
// character of its own, named by the byte (so a lone lead byte is its byte's code).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/sjis.h"

namespace tabiro {

class CharStops {
  public:
    CharStops() {
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned second = 0x40; second <= 0xFC; ++second) {
                if (IsCp932TrailByte(static_cast<unsigned char>(second))) {
                    Set(passedPairs_, lead << 8 | second, true);
                }
            }
        }
    }

    // Adds the character `code` (a byte below 0x100, or a double-byte code) to the set.
    void Add(unsigned code) {
        Set(bits_, code, true);
        if (code >= 0x100) Set(passedPairs_, code, false);
        if (code < 0x80) {
            asciiLow_ = code < asciiLow_ ? code : asciiLow_;
            asciiHigh_ = code > asciiHigh_ ? code : asciiHigh_;
            // For a byte x below 0x80, x + (0x80 - low) reaches 0x80 when x >= low, and
            // x + (0x7F - high) when x > high; neither carries into the next byte.
            addLow_ = kOnes * (0x80 - asciiLow_);
            addHigh_ = kOnes * (0x7F - asciiHigh_);
        }
    }
    void AddRange(unsigned first, unsigned last) {
        for (unsigned code = first; code <= last; ++code) Add(code);
    }

    bool Has(unsigned code) const { return Test(bits_, code); }

    // The first character at or after `from` (where a character starts) that is in the set, or
    // the text's size when none is. `doubles` gains the double-byte characters passed, so a
    // caller counting characters needs no count of its own: they are the bytes passed less
    // the double-byte characters among them.
    std::size_t Next(std::string_view text, std::size_t from, std::size_t& doubles) const {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t n = text.size();
        std::size_t i = from;
        while (i + 1 < n) {
            const unsigned b = p[i];
            if (b < 0x80) {
                if (Has(b)) return i;
                i = PastQuietAscii(p, i + 1, n);
                continue;
            }
            // One look tells a double-byte character outside the set from everything else
            // (ASCII included), so a run of them takes a look each.
            const std::size_t run = i;
            while (Test(passedPairs_, p[i] << 8 | p[i + 1])) {
                i += 2;
                if (i + 1 >= n) break;
            }
            if (i != run) {
                doubles += (i - run) / 2;
                continue;
            }
            if (IsCp932LeadByte(static_cast<unsigned char>(b)) && IsCp932TrailByte(p[i + 1])) {
                return i;  // a double-byte character of the set
            }
            if (Has(b)) return i;
            ++i;
        }
        return i < n && Has(p[i]) ? i : n;
    }

  private:
    // Past ASCII bytes none of which can be in the set, eight at a time: the first byte that
    // is not ASCII or lies between the lowest and the highest ASCII character of the set (the
    // walk then looks at that one alone), or the last few bytes.
    std::size_t PastQuietAscii(const unsigned char* p, std::size_t i, std::size_t n) const {
        if constexpr (std::endian::native != std::endian::little) return i;
        // A byte of 0x80 or more may carry into the bytes after it, but those come after the
        // first byte found. With no ASCII in the set both sums are the bytes themselves.
        constexpr std::uint64_t kHigh = kOnes * 0x80;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            const std::uint64_t stop = (w | ((w + addLow_) & ~(w + addHigh_))) & kHigh;
            if (stop != 0) return i + static_cast<std::size_t>(std::countr_zero(stop) >> 3);
        }
        return i;
    }

    using Bits = std::array<std::uint64_t, 0x10000 / 64>;
    static void Set(Bits& bits, unsigned code, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << (code & 63);
        bits[code >> 6] = on ? bits[code >> 6] | bit : bits[code >> 6] & ~bit;
    }
    static bool Test(const Bits& bits, unsigned code) {
        return (bits[code >> 6] >> (code & 63)) & 1;
    }

    Bits bits_{};
    // Every double-byte character the walk passes: a lead byte and a second byte, not in the
    // set.
    Bits passedPairs_{};
    static constexpr std::uint64_t kOnes = 0x0101010101010101;
    unsigned asciiLow_ = 0x80;  // the lowest and highest ASCII characters of the set
    unsigned asciiHigh_ = 0;
    std::uint64_t addLow_ = 0;  // what PastQuietAscii adds to every byte to compare it with them
    std::uint64_t addHigh_ = 0;
};

}  // namespace tabiro
