/*
 * Applies per-line edits to a text. Prefixing, suffixing and cutting at a mark go through
 * RewriteLines. Indenting, outdenting and doubling go through RewriteSelectedLines, which tracks
 * each line's byte span and asks LineTouchesSelection whether the selection touches it. It hands
 * only touched lines to the lambda and adds the CR LF itself.
 */
#include "commands/line_edits.h"

#include <algorithm>

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {

std::string PrefixLines(std::string_view text, std::string_view prefix, bool keepBlank) {
    return RewriteLines(text, BlankLineRule::MarkedWhen(keepBlank, prefix),
                        [&](std::string& out, std::string_view line) {
                            out.append(prefix).append(line);
                            return true;
                        });
}

std::string SuffixLines(std::string_view text, std::string_view suffix, bool keepBlank) {
    return RewriteLines(text, BlankLineRule::MarkedWhen(keepBlank, suffix),
                        [&](std::string& out, std::string_view line) {
                            out.append(line).append(suffix);
                            return true;
                        });
}

std::string CutLinesAt(std::string_view text, std::string_view mark) {
    return RewriteLines(text, BlankLineRule{}, [&](std::string& out, std::string_view line) {
        out.append(CutToken(mark, line));
        return true;
    });
}

bool LineTouchesSelection(std::size_t lineStart, std::size_t lineEnd, std::size_t selStart,
                          std::size_t selLength) {
    if (selLength == 0) return true;
    const std::size_t selEnd = selStart + selLength;
    // Ends are inclusive: a blank line at offset 20 is touched by a selection starting at 12 with
    // length 8, which ends at 20.
    if (lineStart == lineEnd) return selStart <= lineStart && lineStart <= selEnd;
    // Spans are half-open: a line [10, 15) and a selection starting at 15, where its CR LF stands,
    // share no byte.
    return std::max(lineStart, selStart) < std::min(lineEnd, selEnd);
}

std::string IndentLines(std::string_view text, std::string_view indent, std::size_t selStart,
                        std::size_t selLength, bool keepBlank) {
    return RewriteSelectedLines(text, selStart, selLength,
                                [&](std::string& out, std::string_view line) {
                                    // Only an empty line counts as blank here; a line of spaces is
                                    // always indented.
                                    if (!line.empty() || keepBlank) out.append(indent);
                                    out.append(line);
                                });
}

std::string OutdentLines(std::string_view text, std::size_t selStart, std::size_t selLength) {
    return RewriteSelectedLines(text, selStart, selLength,
                                [](std::string& out, std::string_view line) {
                                    // One level comes off: a tab, else exactly four spaces. A line
                                    // that starts with one to three spaces stays as it is.
                                    if (line.starts_with('\t')) {
                                        line.remove_prefix(1);
                                    } else if (line.starts_with("    ")) {
                                        line.remove_prefix(4);
                                    }
                                    out.append(line);
                                });
}

std::string DoubleLines(std::string_view text, std::size_t selStart, std::size_t selLength) {
    // The line is written twice before its one CR LF, so "ab" becomes "abab".
    return RewriteSelectedLines(
        text, selStart, selLength,
        [](std::string& out, std::string_view line) { out.append(line).append(line); });
}

}  // namespace tabiro
