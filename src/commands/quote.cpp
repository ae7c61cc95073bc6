#include "commands/quote.h"

#include <array>

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

constexpr std::string_view kHalfWidthMark = "> ";
constexpr std::string_view kFullWidthMark = "\x81\x84";        // ＞
constexpr std::string_view kFullWidthMarkSpace = "\x81\x84 ";  // ＞ and a half-width space

// 様, お世話になって, おはようございます, こんにちは, こんばんは
constexpr std::array<std::string_view, 5> kQuoteSkipWords{
    "\x97\x6c",
    "\x82\xa8\x90\xa2\x98\x62\x82\xc9\x82\xc8\x82\xc1\x82\xc4",
    "\x82\xa8\x82\xcd\x82\xe6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb7",
    "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd",
    "\x82\xb1\x82\xf1\x82\xce\x82\xf1\x82\xcd",
};

// One walk over the line's characters (as SjisPos walks them) for all five words, which all
// begin with a lead byte.
bool HoldsSkipWord(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); i += StartsSearchDoubleByte(line, i) ? 2 : 1) {
        const char first = line[i];
        if (first != '\x82' && first != '\x97') continue;
        const std::string_view rest = line.substr(i);
        for (std::string_view word : kQuoteSkipWords) {
            if (rest.starts_with(word)) return true;
        }
    }
    return false;
}

}  // namespace

std::string QuoteLines(std::string_view text, bool quoteBlankLines) {
    return RewriteLines(text, BlankLineRule::MarkedWhen(quoteBlankLines, kHalfWidthMark),
                        [](std::string& out, std::string_view line) {
                            if (!HoldsSkipWord(line)) out.append(kHalfWidthMark);
                            out.append(line);
                            return true;
                        });
}

std::string UnquoteLines(std::string_view text) {
    return RewriteLines(text, BlankLineRule{}, [](std::string& out, std::string_view line) {
        if (line.starts_with(kHalfWidthMark)) {
            line.remove_prefix(2);
        } else if (line.starts_with('>')) {
            line.remove_prefix(1);
        }
        out.append(line);
        return true;
    });
}

std::string_view QuoteMarkForKeys(bool shift, bool ctrl) {
    if (shift) return kFullWidthMark;
    if (ctrl) return kFullWidthMarkSpace;
    return kHalfWidthMark;
}

}  // namespace tabiro
