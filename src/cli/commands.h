// The table of the filter's commands.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_stream.h"
#include "cli/options.h"
#include "text/foreign_chars.h"

namespace tabiro::cli {

// What a command gets: the text and its arguments in Shift_JIS (escapes expanded when --esc
// was given and the command takes it), and the options.
struct CommandInput {
    std::string_view text;
    std::vector<std::string> arguments;
    const Invocation& options;
    // The table characters beyond the code page take codes from, for a command that makes text
    // of its own (nullptr when the output is Shift_JIS and cannot carry them).
    cp932::ForeignChars* foreign = nullptr;
    // How much a piece runner may keep in memory of a line it holds aside (the rest waits in a
    // scratch file), and the most it gives out at once.
    std::size_t heldInMemory = std::size_t{1} << 18;
    bool Has(std::string_view option) const { return options.given.contains(std::string(option)); }
};

struct CommandOutcome {
    std::string text;                       // written on standard output
    std::optional<std::string> refusal;     // the window's message (UTF-8); exit status 1
    std::optional<std::string> usageError;  // a wrong argument; exit status 2
    std::string notice;                     // written on standard error (UTF-8)
    int exitStatus = 0;                     // of a command that tells what it found by it
};

// Runs a command piece by piece; made afresh for each input, so it may carry what the pieces
// before have shown. `last` marks the final piece, which may be empty; `emit` writes at once,
// after what the pieces before gave (for more than one result should hold).
using PieceRunner =
    std::function<CommandOutcome(std::string_view piece, bool last, const Writer& emit)>;

struct CommandEntry {
    std::string_view name;
    std::string_view synopsis;  // for --help: "prefix TEXT", ...
    std::size_t argumentCount;
    std::set<std::string_view> options;  // the options it takes besides --utf8
    CommandOutcome (*run)(const CommandInput& input);
    bool printsNumber = false;  // its result is a number for the terminal, not a text
    // It reads the text's Shift_JIS bytes as bytes, so characters beyond the code page (which
    // --utf8 lets through as codes of their own) have no meaning for it: it refuses them.
    bool needsRealBytes = false;
    // Its result of a text is its results of the text's pieces joined, pieces that end where
    // this says (when not given --sel), so the filter may run it piece by piece.
    std::optional<PieceEnd> pieces = std::nullopt;
    // For a command that carries something from piece to piece (whether a URL came before, the
    // encoding guessed so far): makes its runner. Without it each piece is run as a text.
    PieceRunner (*startPieces)(const CommandInput& input) = nullptr;
};

std::span<const CommandEntry> Commands();
const CommandEntry* FindCommand(std::string_view name);

}  // namespace tabiro::cli
