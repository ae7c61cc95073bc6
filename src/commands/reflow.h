// Rewrapping paragraphs to a width in display columns with the Japanese line-breaking rules:
// no line begins with a closing bracket, "、。" or a small kana, none ends with an opening
// bracket, and no Latin word, number or URL is split (one longer than the width stands alone).
// A paragraph is a run of prose lines with the same quotation and indentation, ended by a blank
// line, another quotation, a paragraph indent ("　" before the text) or a line that is not
// prose; each output line gets the paragraph's quotation back, and it counts in the width.
// Lines are joined with a space only between two narrow characters. A line that ends a sentence
// (。！？, closing brackets after it allowed) ends its line: only lines broken mid-sentence are
// joined, and lines too long are wrapped.
//
// What a writer laid out stays a line of its own (line_shapes.h, signature.h): a list item, a
// heading or label, 記 and 以上 and every line between, a line indented deeper than its
// paragraph (each of these wrapped when longer than the width, its continuation under its
// text), and, never wrapped, a table or rule, a line holding only a URL or a mail address, a
// signature (from "-- " or a rule above a closing block to the end of its quotation) and the
// closing block of a business mail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

inline constexpr int kReflowDefaultWidth = 70;
inline constexpr int kReflowMinWidth = 10;
inline constexpr int kReflowMaxWidth = 1000;

// The width a field or option holds, or nullopt when it is empty, not a number or out of range.
std::optional<int> ParseReflowWidth(std::string_view text);

// Reflows the paragraphs of the lines a selection touches (every line when selLength is 0).
// Full-width, wide and ambiguous characters take two columns, the rest one. With `hang`, a "、"
// or "。" that would begin a line stands past the width at the end of the line before instead.
std::string ReflowText(std::string_view text, int width, std::size_t selStart = 0,
                       std::size_t selLength = 0, bool hang = false);

// Some lines of a text, as a selection gives them.
struct LineSelection {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Each selection (in order, on lines apart, none empty) reflowed as ReflowText reflows it alone,
// all in one walk over the text: the fix of many wide lines costs one reflow, not one each.
std::string ReflowSelections(std::string_view text, int width,
                             const std::vector<LineSelection>& selections);

// Each paragraph made one line, joined as the reflow joins (for pasting into web forms and
// chats), sentence ends included; the lines the reflow keeps stay as they are, quotations too.
std::string UnwrapParagraphs(std::string_view text, std::size_t selStart = 0,
                             std::size_t selLength = 0);

}  // namespace tabiro
