// Runs a command over its input piece by piece, so a text of any size passes through a fixed
// amount of memory: each piece ends where the command allows (the last wherever the input
// ends), for commands whose result of a text is the results of such pieces joined.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tabiro::cli {

// Fills `buffer` with up to `capacity` bytes: how many, 0 at the end, negative on an error.
using Reader = std::function<std::ptrdiff_t(char* buffer, std::size_t capacity)>;
// Takes all of `bytes`, or returns false.
using Writer = std::function<bool(std::string_view bytes)>;
// Gets each piece in turn; `last` is true exactly once, for the final piece (which may be
// empty), so a command that holds something back can give it out. What it returns follows
// what it gave out before; `emit` writes at once, after all of that, for a command giving out
// more than it should return at a time (a long line it held aside).
using PieceCommand =
    std::function<std::string(std::string_view piece, bool last, const Writer& emit)>;

enum class StreamOutcome { Done, ReadFailed, WriteFailed };

// Where a piece may end: just after a CR LF (line commands), just after an LF (line commands
// that carry a line not yet ended by CR LF into the next piece: no character holds an LF, so
// a piece starts at a character), just after a CR or an LF (commands that hold nothing across
// one: no character or escape holds either byte), after any multiple of three bytes (Base64
// encoding, which writes four characters for every three bytes), or anywhere (a command that
// carries what it has not finished from one piece to the next).
enum class PieceEnd { AfterLineBreak, AfterLf, AfterCrOrLf, AfterByteTriple, Anywhere };

// `pieceSize` is how much is read at a time; a line longer than that is read on until it ends.
// Output is handed to `write` in blocks of about `pieceSize`.
StreamOutcome StreamPieces(const Reader& read, const Writer& write, const PieceCommand& command,
                           PieceEnd end, std::size_t pieceSize = std::size_t{1} << 16);

inline StreamOutcome StreamLines(const Reader& read, const Writer& write,
                                 const PieceCommand& command,
                                 std::size_t pieceSize = std::size_t{1} << 16) {
    return StreamPieces(read, write, command, PieceEnd::AfterLineBreak, pieceSize);
}

}  // namespace tabiro::cli
