// The line commands over pieces cut after any LF. Only CR LF ends a line, so a text whose lines
// end in LF alone is one line to them; cut after its LFs, a line runs over several pieces and
// is carried from one to the next, in memory of a fixed size whatever its length.
#pragma once

#include <functional>
#include <string_view>

#include "cli/commands.h"

namespace tabiro::cli {

// What a command that decides on each line as a whole (from anything in it) does with a line,
// told by its parts: every part is cut after an LF or where the line ends, and nothing the
// command looks for holds an LF, so a part settles the line exactly when the line would.
struct WholeLineRule {
    // Whether this part of a line settles what becomes of the line.
    std::function<bool(std::string_view part)> settles;
    // Written in front of a line that ended without being settled ("> " for quoting).
    std::string_view unsettledMark;
    // A settled line is dropped (deleting lines) or kept as it stands (quoting a line that
    // holds a skip word).
    bool settledDrops = false;
};

// Runs `run`, the command over whole lines, on the lines each piece ends; a line the piece
// leaves open is held aside until it is settled or ends.
PieceRunner WholeLinesAcrossLf(const CommandInput& in, CommandOutcome (*run)(const CommandInput&),
                               WholeLineRule rule);

// Unquoting changes only a line's start: what a piece leaves open goes out as it comes.
PieceRunner UnquoteAcrossLf(const CommandInput& in);

}  // namespace tabiro::cli
