// Rewrapping paragraphs to a width in display columns with the Japanese line-breaking rules:
// no line begins with a closing bracket, "、。" or a small kana, none ends with an opening
// bracket, and no Latin word, number or URL is split (one longer than the width stands alone).
// A paragraph is a run of lines with the same quotation, ended by a blank line or another
// quotation; each output line gets the paragraph's quotation back, and it counts in the width.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

inline constexpr int kReflowDefaultWidth = 70;
inline constexpr int kReflowMinWidth = 10;
inline constexpr int kReflowMaxWidth = 1000;

// The width a field or option holds, or nullopt when it is empty, not a number or out of range.
std::optional<int> ParseReflowWidth(std::string_view text);

// Reflows the paragraphs of the lines a selection touches (every line when selLength is 0).
// Full-width, wide and ambiguous characters take two columns, the rest one.
std::string ReflowText(std::string_view text, int width, std::size_t selStart = 0,
                       std::size_t selLength = 0);

}  // namespace tabiro
