#include "commands/quote_levels.h"

#include "text/lines.h"

namespace tabiro {
namespace {

constexpr std::string_view kFullWidthMark = "\x81\x84";   // ＞
constexpr std::string_view kFullWidthSpace = "\x81\x40";  // the ideographic space

// Applies `rewrite(out, line, prefix)` to every line; every line but an unterminated last one
// ends in CR LF as before.
template <typename Rewrite>
std::string RewriteQuotedLines(std::string_view text, Rewrite&& rewrite) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    ForEachLine(text, [&](std::string_view line, std::size_t, bool terminated) {
        const QuotePrefix prefix = ParseQuotePrefix(line);
        if (prefix.levels == 0) {
            out.append(line);
        } else {
            rewrite(out, line.substr(prefix.length), prefix.levels);
        }
        if (terminated) out.append("\r\n");
    });
    return out;
}

}  // namespace

QuotePrefix ParseQuotePrefix(std::string_view line) {
    QuotePrefix prefix;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '>') {
            i += 1;
        } else if (line.substr(i).starts_with(kFullWidthMark)) {
            i += kFullWidthMark.size();
        } else if (line[i] == '|' && i + 1 < line.size() && line[i + 1] == ' ') {
            i += 1;
        } else {
            break;
        }
        if (i < line.size() && line[i] == ' ') {
            i += 1;
        } else if (line.substr(i).starts_with(kFullWidthSpace)) {
            i += kFullWidthSpace.size();
        }
        ++prefix.levels;
        prefix.length = i;
    }
    return prefix;
}

std::string UnquoteAllLines(std::string_view text) {
    return RewriteQuotedLines(
        text, [](std::string& out, std::string_view content, std::size_t) { out.append(content); });
}

std::string NormalizeQuoteMarks(std::string_view text) {
    return RewriteQuotedLines(text,
                              [](std::string& out, std::string_view content, std::size_t levels) {
                                  for (std::size_t k = 0; k < levels; ++k) out.append("> ");
                                  out.append(content);
                              });
}

}  // namespace tabiro
