// The text area keeps its text as UTF-8 with CR LF line breaks; the codec speaks UTF-16 with
// '\n' for a line break. These walks translate between the two (for Qt's strings and the
// clipboard; the Shift_JIS bytes go to and from UTF-8 directly) and between their positions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

// UTF-16 with '\n' (or U+2028, U+2029) line breaks -> UTF-8 with CR LF. A lone surrogate, which
// no text of ours holds, becomes U+FFFD.
std::string TextAreaUtf8(std::u16string_view text);

// UTF-8 with CR LF -> UTF-16 with '\n'; a CR or LF on its own stays as it is.
std::u16string Utf16OfTextArea(std::string_view utf8);

// The byte position in the UTF-8 text of the UTF-16 position `unit` (CR LF counting one unit);
// a unit inside a character beyond the BMP gives the character's start.
std::size_t PositionOfUnit(std::string_view utf8, std::size_t unit);

// The UTF-16 units the UTF-8 text makes (CR LF counting one), without making them.
std::size_t CountUnits(std::string_view utf8);

// The byte position `units` UTF-16 units from `position` (backwards when negative), CR LF
// counting one unit; it stops at either end of the text. A move that would end inside a
// character beyond the BMP takes the whole character.
std::size_t MoveByUnits(std::string_view utf8, std::size_t position, long long units);

// Where a byte position of `before` stands in `after`, the two told apart only by the span between
// their common start and their common end: a position in the common start stays, one in the
// common end keeps its distance from the end. One inside the changed span keeps its line counted
// from the span's first line and its distance from the line's end (a mark added to each line, an
// indent taken away), within the span's replacement; with no such line it goes to the end of the
// replacement. The result starts a character and never parts a CR LF.
std::size_t MapThroughChange(std::string_view before, std::string_view after, std::size_t position);

}  // namespace tabiro
