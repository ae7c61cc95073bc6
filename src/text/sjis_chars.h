// Walking a Shift_JIS text by characters as the code page decodes it: a lead byte (0x81-0x9F,
// 0xE0-0xFC) with a valid second byte (0x40-0xFC, not 0x7F) is one character, any other byte
// is a character of its own.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/sjis.h"

namespace tabiro {

// Byte length of the character at `i`.
inline std::size_t Cp932CharLength(std::string_view text, std::size_t i) {
    if (i + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[i])) &&
        IsCp932TrailByte(static_cast<unsigned char>(text[i + 1]))) {
        return 2;
    }
    return 1;
}

// Calls visit(character bytes) for each character of the text.
template <typename Visit>
void ForEachCp932Char(std::string_view text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Cp932CharLength(text, i);
        visit(text.substr(i, length));
        i += length;
    }
}

}  // namespace tabiro
