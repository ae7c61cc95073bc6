/*
 * Finds line bounds where only CR LF ends a line, and turns lone CR or LF into CR LF.
 * LineStartBefore walks backwards one line feed at a time, and LineAt pairs it with a forward
 * search for the CR LF that closes the line.
 */
#include "text/lines.h"

#include <cstring>

namespace tabiro {

std::size_t LineStartBefore(std::string_view text, std::size_t pos) {
    while (pos > 1) {
        const void* found = memrchr(text.data(), '\n', pos);
        if (found == nullptr) return 0;
        const auto lineFeed =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        // For "ab\r\ncd" and pos 5, the LF at 3 follows a CR, so the line starts at 4.
        if (lineFeed > 0 && text[lineFeed - 1] == '\r') return lineFeed + 1;
        pos = lineFeed;  // a lone LF is inside a line
    }
    return 0;
}

LineAround LineAt(std::string_view text, std::size_t pos) {
    const std::size_t lineBreak = text.find("\r\n", pos);
    const bool terminated = lineBreak != std::string_view::npos;
    return {LineStartBefore(text, pos), terminated ? lineBreak : text.size(), terminated};
}

std::string ToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace tabiro
