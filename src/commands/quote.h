// Quotation marks for replies: "> " in front of every line, or one level taken away.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// Lines holding one of these (a name's honorific, the usual greetings) are left unquoted.
std::string QuoteLines(std::string_view text, bool quoteBlankLines);
std::string UnquoteLines(std::string_view text);

// The mark typed at the caret: "＞" with Shift, "＞ " with Ctrl, "> " otherwise.
std::string_view QuoteMarkForKeys(bool shift, bool ctrl);

}  // namespace tabiro
