#include "app/measure_pieces.h"

#include <cstring>

namespace tabiro {
namespace {

// Runs end by the bytes only from this length on: long runs, few pieces for the cache to look up.
constexpr std::size_t kShortestPiece = 20;

bool StartsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// A run may end before `next` when the two bytes before it say so: about one place in eight,
// so runs end at the text's own places, mostly before they reach the longest.
bool ContentBreak(unsigned char before, unsigned char last) {
    return ((before * 31U + last) & 7U) == 0;
}

}  // namespace

std::string PieceStyles(std::string_view utf8) {
    std::string styles(utf8.size(), '\0');
    char style = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::size_t run = i - runStart;
        if (i == 0 || utf8[i - 1] == '\n') {
            // Every line starts its runs afresh, so a line styled alone is styled the same.
            runStart = i;
            style = 0;
            styles[i] = style;
            continue;
        }
        bool breaks = false;
        if (StartsCharacter(byte) && run > 0) {
            // Whether the character starting here still fits the run.
            std::size_t length = 1;
            while (i + length < utf8.size() && length < 4 &&
                   !StartsCharacter(static_cast<unsigned char>(utf8[i + length]))) {
                ++length;
            }
            breaks =
                run + length > kLongestPiece ||
                (run >= kShortestPiece && ContentBreak(static_cast<unsigned char>(utf8[i - 2]),
                                                       static_cast<unsigned char>(utf8[i - 1])));
        }
        const auto before = static_cast<unsigned char>(utf8[i - 1]);
        if (breaks) {
            runStart = i;
            // The run's style is its bytes' choice unless the run before has it: so two edits
            // of the same line agree again on the styles a few runs after they differ, which the
            // cache needs, as it knows a piece by its style and its bytes.
            const auto chosen = static_cast<char>((byte * 5U + before) % 3U);
            style = chosen != style ? chosen : static_cast<char>((chosen + 1) % 3);
        }
        styles[i] = style;
    }
    return styles;
}

bool HasPiecedLine(std::string_view utf8) {
    std::size_t lineStart = 0;
    while (lineStart < utf8.size()) {
        const void* end = std::memchr(utf8.data() + lineStart, '\n', utf8.size() - lineStart);
        const std::size_t lineEnd =
            end == nullptr ? utf8.size() : static_cast<const char*>(end) - utf8.data();
        if (lineEnd - lineStart >= kPiecedLineBytes) return true;
        lineStart = lineEnd + 1;
    }
    return false;
}

}  // namespace tabiro
