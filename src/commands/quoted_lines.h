// A text's lines with their quotation, for the commands that look at a reply message by message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/quote_levels.h"

namespace tabiro {

struct QuotedLine {
    std::string_view bytes;  // Shift_JIS, without CR LF
    bool terminated = false;
    QuotePrefix prefix;
    bool blank = false;  // nothing after the marks but spaces and tabs
    std::string_view Content() const { return bytes.substr(prefix.length); }
    bool Quoted() const { return prefix.levels > 0; }
};

std::vector<QuotedLine> SplitQuotedLines(std::string_view text);

// What follows the marks, in UTF-8.
std::string ContentUtf8(const QuotedLine& line);

}  // namespace tabiro
