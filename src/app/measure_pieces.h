// The text area lays out a changed line whole, measuring its pieces with Qt's text layout; on a
// line of millions of characters (Base64, a log) that took well over a second a keystroke. Its
// position cache remembers the widths of pieces shorter than 30 bytes, and a line's pieces end
// where its style changes. So the text area gives a long line styles of the same look in turn,
// in short runs, and a change measures only the runs it touched: the rest are found in the
// cache. The runs end where the bytes say (not at fixed offsets), so the runs after an insertion
// or a deletion are the same as before it, a few bytes on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

// A line this long (in bytes) or longer makes the text area keep styles for its text.
inline constexpr std::size_t kPiecedLineBytes = 100'000;
// The longest run: under the component's 30 bytes, whatever character follows.
inline constexpr std::size_t kLongestPiece = 28;

// The style byte (0, 1 or 2) of each byte of `utf8`, a line or a stretch of lines: runs of at
// most kLongestPiece bytes that each start a line or a character, no two neighbours alike. Where a
// run ends depends only on the bytes since its line's start, so styling the same line again gives
// the same runs and an edit changes the runs near it only.
std::string PieceStyles(std::string_view utf8);

// Whether any line of the UTF-8 text (lines end with LF) is kPiecedLineBytes long or longer.
bool HasPiecedLine(std::string_view utf8);

}  // namespace tabiro
