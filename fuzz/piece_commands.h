// Every command of the filter that may run in pieces, with the options that change how it reads:
// the list the piece tests and the piece fuzz target both run.
#pragma once

#include <string>
#include <vector>

namespace tabiro::testing {

inline std::vector<std::vector<std::string>> PieceCommands() {
    return {
        {"quote"},
        {"quote", "--no-blank"},
        {"unquote"},
        {"prefix", "・"},
        {"prefix", ">"},
        {"suffix", "。", "--no-blank"},
        {"cut", ":"},
        {"indent", "--spaces"},
        {"outdent"},
        {"double"},
        {"replace", "ab", "x"},
        {"replace", "EXAMPLE", "x", "--ignore-case"},
        {"delete-lines", "a"},
        {"delete-lines", "A", "--ignore-case", "--no-blank"},
        {"delete-lines", "本文", "--no-blank"},
        {"cut-before", ":", "--drop-word"},
        {"cut-after", "e", "--ignore-case"},
        {"cut-after", "@"},
        {"strip-end", "。"},
        {"cond-replace", "a", "x", "1", "2"},
        {"cond-replace", "a", "@", "1", "2"},
        {"step", "2"},
        {"step", "-3", "--count-operators"},
        {"extract-mail"},
        {"extract-url"},
        {"to-eucjp"},
        {"from-eucjp"},
        {"halfwidth"},
        {"url-encode"},
        {"url-decode"},
        {"unquote-all"},
        {"normalize-quotes"},
        {"base64-encode"},
        {"base64-decode"},
    };
}

}  // namespace tabiro::testing
