// Deleting lines that hold a word, what stands before or after the word in them, and repeated
// endings of lines.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

std::string DeleteLinesContaining(std::string_view text, std::string_view word, bool ignoreCase,
                                  bool keepBlank);
// In each line holding the word, drops what stands before it (and the word too with dropWord).
// A kept word is written as given, not as it stood in the line.
std::string CutBeforeWord(std::string_view text, std::string_view word, bool dropWord,
                          bool ignoreCase, bool keepBlank);
std::string CutAfterWord(std::string_view text, std::string_view word, bool dropWord,
                         bool ignoreCase, bool keepBlank);
// Removes the tail from the end of every line as often as it stands there, comparing whole
// characters. A line made empty this way stays, as a blank line.
std::string StripLineEnds(std::string_view text, std::string_view tail, bool keepBlank);

}  // namespace tabiro
