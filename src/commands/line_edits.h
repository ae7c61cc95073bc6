// Prefixes, suffixes, cutting at a mark, and indenting, outdenting and doubling the lines that
// a selection touches (every line when nothing is selected).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {

std::string PrefixLines(std::string_view text, std::string_view prefix, bool keepBlank);
std::string SuffixLines(std::string_view text, std::string_view suffix, bool keepBlank);
std::string CutLinesAt(std::string_view text, std::string_view mark);

// A line spans [lineStart, lineEnd) in bytes; a blank line is touched when its offset lies
// within the selection, ends included; any other line when it shares a byte with it.
bool LineTouchesSelection(std::size_t lineStart, std::size_t lineEnd, std::size_t selStart,
                          std::size_t selLength);

// Rewrites the lines a selection touches with `rewrite(out, line)`; untouched lines are copied.
// Every line ends in CR LF.
template <typename Rewrite>
std::string RewriteSelectedLines(std::string_view text, std::size_t selStart, std::size_t selLength,
                                 Rewrite&& rewrite);

std::string IndentLines(std::string_view text, std::string_view indent, std::size_t selStart,
                        std::size_t selLength, bool keepBlank);
std::string OutdentLines(std::string_view text, std::size_t selStart, std::size_t selLength);
std::string DoubleLines(std::string_view text, std::size_t selStart, std::size_t selLength);

template <typename Rewrite>
std::string RewriteSelectedLines(std::string_view text, std::size_t selStart, std::size_t selLength,
                                 Rewrite&& rewrite) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    LineWalk walk(text);
    std::string_view line;
    std::size_t start = 0;
    while (walk.Next(line)) {
        const std::size_t end = start + line.size();
        if (LineTouchesSelection(start, end, selStart, selLength)) {
            rewrite(out, line);
        } else {
            out.append(line);
        }
        out.append(kCrLf);
        start = end + 2;
    }
    return out;
}

}  // namespace tabiro
