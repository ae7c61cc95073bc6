// Counting a word, stepping the numbers of a text, and the character-count caption.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabiro {

// How often the word can be removed from each line, one first occurrence at a time (the
// pieces left of a removal can form the word anew: "aabb" holds "ab" twice).
std::size_t CountOccurrences(std::string_view text, std::string_view word, bool ignoreCase);

// Adds the step to every digit run that follows a blank, a tab, a comma or a minus sign; with
// skipOperators, runs after "==", "!=", "<=" or ">=" (blanks between allowed) stay. Runs of
// any length are stepped exactly as decimal numbers.
std::string StepNumbersInLine(std::string_view line, std::int32_t step, bool skipOperators);
std::string StepNumbers(std::string_view text, std::int32_t step, bool skipOperators);

// The caption of the character counter: "<count> 文字", or empty for an empty text.
std::string CharCountCaption(std::string_view text, bool expandEscapes);

// The decimal text of a digit run plus a step: no leading zeros, "-" when negative.
std::string AddToDecimal(std::string_view digits, std::int64_t step);

}  // namespace tabiro
