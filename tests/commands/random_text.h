// Texts made of pieces picked at random, for the tests that hold a fast path to a plain one:
// the pieces are the bytes that matter to it (lead and second bytes, CR LF, marks, words).
#pragma once

#include <random>
#include <span>
#include <string>

namespace tabiro {

inline std::string TextOfPieces(std::span<const std::string> pieces, std::size_t atLeast,
                                std::mt19937& random) {
    std::string text;
    while (text.size() < atLeast) text += pieces[random() % pieces.size()];
    return text;
}

}  // namespace tabiro
