// Prefixes, suffixes, cutting at a mark, and indenting, outdenting and doubling the lines that
// a selection touches (every line when nothing is selected).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

std::string PrefixLines(std::string_view text, std::string_view prefix, bool keepBlank);
std::string SuffixLines(std::string_view text, std::string_view suffix, bool keepBlank);
std::string CutLinesAt(std::string_view text, std::string_view mark);

// A line spans [lineStart, lineEnd) in bytes; a blank line is touched when its offset lies
// within the selection, ends included; any other line when it shares a byte with it.
bool LineTouchesSelection(std::size_t lineStart, std::size_t lineEnd, std::size_t selStart,
                          std::size_t selLength);

std::string IndentLines(std::string_view text, std::string_view indent, std::size_t selStart,
                        std::size_t selLength, bool keepBlank);
std::string OutdentLines(std::string_view text, std::size_t selStart, std::size_t selLength);
std::string DoubleLines(std::string_view text, std::size_t selStart, std::size_t selLength);

}  // namespace tabiro
