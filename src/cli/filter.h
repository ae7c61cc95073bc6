// tabiro-text: one command of the window run over a whole text, as a filter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_stream.h"

namespace tabiro::cli {

struct FilterResult {
    int exitCode = 0;
    std::string out;  // standard output
    std::string err;  // standard error
};

// `args` are the command-line arguments without the program name.
FilterResult RunFilter(const std::vector<std::string>& args, std::string_view input);

// Runs a command that works line by line over Shift_JIS input without --sel piece by piece,
// reading with `read` and writing with `write` in bounded memory; the result's `out` stays
// empty. nullopt: the command needs the whole text, to be read for RunFilter. Pieces of 64 KB
// stay in the processor's cache between reading, the command and writing (measured: a 10 MB
// text twice as fast as with pieces of 1 MB).
std::optional<FilterResult> StreamFilter(const std::vector<std::string>& args, const Reader& read,
                                         const Writer& write,
                                         std::size_t pieceSize = std::size_t{1} << 16);

}  // namespace tabiro::cli
