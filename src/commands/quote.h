// Quotation marks for replies: "> " in front of every line, or one level taken away.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// Lines holding one of these (a name's honorific, the usual greetings) are left unquoted.
std::string QuoteLines(std::string_view text, bool quoteBlankLines);

// QuoteLines, telling which lines it left unquoted for holding a skip word: each as its offset
// and length (without CR LF) in the result, in order.
struct QuoteResult {
    std::string text;
    struct Line {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    std::vector<Line> skipped;
};
QuoteResult QuoteLinesTellingSkipped(std::string_view text, bool quoteBlankLines);
// "> " in front of every line, blank ones too, skip words or not: the start of a reply quotes the
// whole received message. The lines are split at CR LF alone, so the text may be in any encoding
// whose characters never hold the bytes CR and LF (Shift_JIS, UTF-8, EUC-JP).
std::string QuoteEveryLine(std::string_view text);
// Whether QuoteLines leaves a line holding `part` unquoted for a skip word in it. No skip word
// holds a CR or an LF, so a line's parts cut after LF tell it part by part.
bool HoldsQuoteSkipWord(std::string_view part);
std::string UnquoteLines(std::string_view text);

// The mark typed at the caret: "＞" with Shift, "＞ " with Ctrl, "> " otherwise.
std::string_view QuoteMarkForKeys(bool shift, bool ctrl);

}  // namespace tabiro
