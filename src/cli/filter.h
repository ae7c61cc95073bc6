// tabiro-text: one command of the window run over a whole text, as a filter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_stream.h"
#include "files/file_encoding.h"

namespace tabiro::cli {

struct FilterResult {
    int exitCode = 0;
    std::string out;  // standard output
    std::string err;  // standard error
};

// What the locale decides: the encoding of the text when no option names one, and the language
// of --help and the messages. The default is the C locale's: Shift_JIS, English.
struct FilterLocale {
    files::FileEncoding encoding = files::FileEncoding::ShiftJis;
    bool japanese = false;
};

// `args` are the command-line arguments without the program name.
FilterResult RunFilter(const std::vector<std::string>& args, std::string_view input,
                       const FilterLocale& locale = {});

// Pieces of 64 KB stay in the processor's cache between reading, the command and writing
// (measured: a 10 MB text twice as fast as with pieces of 1 MB).
inline constexpr std::size_t kPieceSize = std::size_t{1} << 16;

// Runs a command that works line by line over Shift_JIS input (or bytes taken as they are)
// without --sel piece by piece,
// reading with `read` and writing with `write` in bounded memory; the result's `out` stays
// empty. nullopt: the command needs the whole text, to be read for RunFilter.
std::optional<FilterResult> StreamFilter(const std::vector<std::string>& args, const Reader& read,
                                         const Writer& write, std::size_t pieceSize = kPieceSize,
                                         const FilterLocale& locale = {});

// The whole text of standard input; nullopt when it cannot be read (errno then says why, as
// a failed read leaves it; so does a Reader's negative count).
using WholeReader = std::function<std::optional<std::string_view>()>;

// The program over its standard streams, the command line checked once: piece by piece as
// StreamFilter when the command allows it, otherwise as RunFilter on what `readWhole` gives
// (the result's `out` then left to the caller to write).
FilterResult RunFilterOnStreams(const std::vector<std::string>& args, const Reader& read,
                                const Writer& write, const WholeReader& readWhole,
                                const FilterLocale& locale = {});

}  // namespace tabiro::cli
