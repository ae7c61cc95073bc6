// Tidying the quotation of a reply: the senders' signatures taken out at every level, levels
// deeper than a depth folded into one line, and empty quoted lines made few. Every quoted line
// that stays keeps its bytes, since a reply must not change the words it quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

inline constexpr int kTidyQuoteDefaultDepth = 2;
inline constexpr int kTidyQuoteMinDepth = 1;
inline constexpr int kTidyQuoteMaxDepth = 20;

// The line that stands for the folded levels, after the quotation of the depth kept (UTF-8).
inline constexpr std::string_view kOmittedQuotation = "（以前の引用は省略）";

// The depth a field or option holds, or nullopt when it is not a whole number in range.
std::optional<int> ParseTidyQuoteDepth(std::string_view text);

// A Shift_JIS text with its quotation tidied:
// - each quoted message's signature ("-- " or a rule line, then up to ten lines of a
//   signature, before the next quote header or the end of that level's block) is taken out;
// - each run of lines quoted deeper than `depth` (with the empty quoted lines between them)
//   becomes one line kOmittedQuotation, quoted `depth` times with the marks of its first line;
// - a run of empty quoted lines becomes its first line of the fewest marks, and such a run
//   is taken out where the quotation ends (before an unquoted line or the end of the text).
// Unquoted lines are never changed.
std::string TidyQuotation(std::string_view text, int depth = kTidyQuoteDefaultDepth);

}  // namespace tabiro
