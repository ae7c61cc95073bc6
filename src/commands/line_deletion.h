// Deleting lines that hold a word, what stands before or after the word in them, and repeated
// endings of lines.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

std::string DeleteLinesContaining(std::string_view text, std::string_view word, bool ignoreCase,
                                  bool keepBlank);
// Whether DeleteLinesContaining deletes a line holding `part`, for a word without CR or LF:
// such a word is not found across an LF, so a line's parts cut after LF tell it part by part.
bool LineHoldsWord(std::string_view part, std::string_view word, bool ignoreCase);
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
