#include "commands/quote.h"

#include <array>

#include "text/byte_scan.h"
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

// Every word begins with one of these pairs of bytes.
constexpr std::array<BytePair, 3> kSkipWordStarts{
    {{'\x97', '\x6c'}, {'\x82', '\xa8'}, {'\x82', '\xb1'}}};

// Looks for the words over the whole text once, handing out what lies in each line as the
// lines come in order: only where a word's first two bytes stand is the line looked at closely.
class SkipWordFinder {
  public:
    explicit SkipWordFinder(std::string_view text)
        : text_(text), next_(FindBytePair(text, 0, kSkipWordStarts)) {}

    // Whether `line`, a part of the text after the lines asked before, holds a word at the
    // start of a character.
    bool InLine(std::string_view line) {
        const std::size_t start = static_cast<std::size_t>(line.data() - text_.data());
        const std::size_t end = start + line.size();
        if (next_ < start) next_ = FindBytePair(text_, start, kSkipWordStarts);
        for (; next_ < end; next_ = FindBytePair(text_, next_ + 1, kSkipWordStarts)) {
            const std::size_t at = next_ - start;
            if (!BeginsSearchCharacter(line, at)) continue;
            for (std::string_view word : kQuoteSkipWords) {
                if (line.substr(at).starts_with(word)) return true;
            }
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t next_;  // the first place of a word's first two bytes not yet passed
};

// The mark in front of each line for which `skip(out, line)` says false; blank lines as
// `quoteBlankLines` says.
template <typename Skip>
std::string QuoteUnless(std::string_view text, bool quoteBlankLines, Skip&& skip) {
    return RewriteLines(text, BlankLineRule::MarkedWhen(quoteBlankLines, kHalfWidthMark),
                        [&](std::string& out, std::string_view line) {
                            if (!skip(out, line)) out.append(kHalfWidthMark);
                            out.append(line);
                            return true;
                        });
}

}  // namespace

QuoteResult QuoteLinesTellingSkipped(std::string_view text, bool quoteBlankLines) {
    SkipWordFinder skipWords(text);
    QuoteResult result;
    result.text =
        QuoteUnless(text, quoteBlankLines, [&](const std::string& out, std::string_view line) {
            if (!skipWords.InLine(line)) return false;
            result.skipped.push_back({out.size(), line.size()});
            return true;
        });
    return result;
}

std::string QuoteEveryLine(std::string_view text) {
    return QuoteUnless(text, true, [](const std::string&, std::string_view) { return false; });
}
bool HoldsQuoteSkipWord(std::string_view part) { return SkipWordFinder(part).InLine(part); }

std::string QuoteLines(std::string_view text, bool quoteBlankLines) {
    return QuoteLinesTellingSkipped(text, quoteBlankLines).text;
}

// A text is mostly copied as it is: only the lines that begin with a mark (">" after a CR LF
// or at the start) break the copy.
std::string UnquoteLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t copied = 0;  // the text before this is in `out`
    const auto dropMarkAt = [&](std::size_t lineStart) {
        out.append(text.substr(copied, lineStart - copied));
        copied = lineStart + (text.substr(lineStart).starts_with(kHalfWidthMark) ? 2 : 1);
    };
    for (std::size_t at = text.find('>'); at != std::string_view::npos;
         at = text.find('>', at + 1)) {
        // At a line's start: the text's, or after a CR LF (a lone LF is inside a line).
        if (at == 0 || (at >= 2 && text[at - 1] == '\n' && text[at - 2] == '\r')) dropMarkAt(at);
    }
    out.append(text.substr(copied));
    // Like every line command, the last line ends in CR LF.
    if (!text.empty() && !text.ends_with(kCrLf)) out.append(kCrLf);
    return out;
}

std::string_view QuoteMarkForKeys(bool shift, bool ctrl) {
    if (shift) return kFullWidthMark;
    if (ctrl) return kFullWidthMarkSpace;
    return kHalfWidthMark;
}

}  // namespace tabiro
