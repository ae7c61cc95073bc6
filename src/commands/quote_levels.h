// Levels of quotation in received mail: ">", "＞" and "| ", repeated, each with or without one
// space (half- or full-width) after it: "> > a", ">>a", "＞＞ a", "| > a". A forum anchor
// (">>123", "＞＞１２３", ">>123-125", ">>12,15": two marks straight before a digit) is a link to a
// post, never a quotation. A short name before the mark ("山田> ", "WM> ": one to eight
// characters without spaces at the line start) is one level where the line before or after
// carries the same name, as the old mail programs quoted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

struct QuotePrefix {
    std::size_t length = 0;  // in bytes, the spaces after the marks included
    std::size_t levels = 0;
};

// The marks at the start of a Shift_JIS line, names not counted.
QuotePrefix ParseQuotePrefix(std::string_view line);

// The name before a mark at the line start ("山田" of "山田> a"), empty when there is none: up
// to eight characters, none a space, a mark or "<", the mark followed by a space, another mark
// or the end of the line. It is a level only beside a line with the same name.
std::string_view QuoteName(std::string_view line);

// The quotation at the start of a line that lies between `before` and `after` (the lines
// around it, empty at the ends of the text), a name before the mark counted.
QuotePrefix ParseQuotePrefix(std::string_view line, std::string_view before,
                             std::string_view after);

// Every level taken away from every line; lines without quotation stay as they are.
std::string UnquoteAllLines(std::string_view text);
// Every line's quotation written as "> " per level ("＞＞ a", ">>a", "> >a" and "山田> > a"
// give "> > a").
std::string NormalizeQuoteMarks(std::string_view text);

// Either rewrite over a text that comes in pieces, each but the last ending just after a CR LF:
// the result of the pieces joined is the result of the whole text. A line's quotation waits for
// the line after it, so each piece's last line comes out with the next piece.
class QuoteMarkRewriter {
  public:
    enum class Rewrite { Unquote, Normalize };
    explicit QuoteMarkRewriter(Rewrite rewrite) : rewrite_(rewrite) {}

    std::string Feed(std::string_view piece, bool last);

  private:
    void Emit(std::string& out, std::string_view line, std::string_view after,
              bool terminated) const;

    Rewrite rewrite_;
    std::string before_;  // the line before the held one, already written
    std::string held_;    // the line waiting for the one after it
    bool holding_ = false;
};

}  // namespace tabiro
