// A line of Base64 symbols that no stretch of repeats, as a long line of real Base64 is: the
// text area's measuring cache must not find in it what it never finds in a real one.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace tabiro {

inline std::string RandomBase64(std::size_t length, unsigned seed) {
    static constexpr char kSymbols[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(seed);
    std::string line;
    while (line.size() < length) line += kSymbols[random() % 64];
    return line;
}

}  // namespace tabiro
