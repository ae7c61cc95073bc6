// Levels of quotation in received mail: ">", "＞" and "| ", repeated, each with or without one
// space (half- or full-width) after it: "> > a", ">>a", "＞＞ a", "| > a".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

struct QuotePrefix {
    std::size_t length = 0;  // in bytes, the spaces after the marks included
    std::size_t levels = 0;
};

// The quotation at the start of a Shift_JIS line.
QuotePrefix ParseQuotePrefix(std::string_view line);

// Every level taken away from every line; lines without quotation stay as they are.
std::string UnquoteAllLines(std::string_view text);
// Every line's quotation written as "> " per level ("＞＞ a", ">>a" and "> >a" give "> > a").
std::string NormalizeQuoteMarks(std::string_view text);

}  // namespace tabiro
