/*
 * Splits a Shift_JIS text into lines and notes each line's quotation (names before marks not
 * counted) and whether only spaces follow it. ContentUtf8 decodes what follows the marks.
 */
#include "commands/quoted_lines.h"

#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

// Only half-width spaces, tabs and ideographic spaces (0x81 0x40).
bool IsBlankSjis(std::string_view bytes) {
    // An empty content counts as blank; the extra ++i steps over an ideographic space's second
    // byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == ' ' || bytes[i] == '\t') continue;
        if (bytes.substr(i).starts_with("\x81\x40")) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::vector<QuotedLine> SplitQuotedLines(std::string_view text) {
    std::vector<QuotedLine> lines;
    ForEachLine(text, [&](std::string_view bytes, std::size_t, bool terminated) {
        QuotedLine line{bytes, terminated, ParseQuotePrefix(bytes)};
        line.blank = IsBlankSjis(line.Content());
        lines.push_back(line);
    });
    return lines;
}

std::string ContentUtf8(const QuotedLine& line) { return cp932::DecodeToUtf8(line.Content()); }

}  // namespace tabiro
