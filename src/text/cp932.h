// Lossless conversion between Shift_JIS (code page 932) bytes and UTF-16, for the edges where
// text meets the user: the text area, the clipboard, the fields and command-line arguments.
//
// Every byte string decodes to a UTF-16 text that encodes back to the same bytes. What has no
// character of its own gets a visible stand-in of one UTF-16 unit:
//   control bytes 0x00-0x1F (not TAB) and 0x7F   -> the control pictures U+2400-U+241F, U+2421
//   lone CR, lone LF (text-area line breaks)      -> U+240D, U+240A
//   bytes that start no valid character           -> U+F700 + byte (private use)
//   double-byte codes that duplicate another code -> U+F000 + n (private use), one per code
//     (the NEC and IBM extension rows hold characters that also have a preferred code), and
//     after them the codes of the empty rows (IsEmptyRowCode), one each
//   codes left unassigned in the other rows whose lead byte every walk takes (IsUnassignedCode)
//                                                 -> U+E800 + n (private use), one each
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/foreign_chars.h"

namespace tabiro::cp932 {

enum class LineBreaks {
    TextArea,  // CR LF <-> '\n'; lone CR and LF are shown as stand-ins
    AsIs,      // every control byte <-> the same code (CR and LF one by one); the control
               // pictures are then characters the code page cannot hold
    OneLine,   // a line of a file (a setting): decoded as TextArea; in encoding, whatever would
               // end a line somewhere (CR, LF, VT, FF, U+0085, U+2028, U+2029, the stand-ins of
               // those bytes) or the file (a zero byte) takes a code from the table, as a
               // character the code page cannot hold does, so the bytes hold no line end
};

// What becomes of a character the code page holds only under the code of another (a variant:
// U+301C WAVE DASH is written 0x8160, which reads back as U+FF5E; U+00A5 YEN SIGN 0x5C, a
// backslash): through a table it keeps its own code point, taking a code of the table as a
// character beyond the code page does; where bytes of a Japanese encoding are written it takes
// the code page's code (Folded).
enum class Variants { Kept, Folded };

// With `foreign`, the codes it gave out stand for their characters again.
std::u16string Decode(std::string_view bytes, LineBreaks breaks = LineBreaks::TextArea,
                      const ForeignChars* foreign = nullptr);

// Decode, also appending to `offsets` the byte offset each UTF-16 unit comes from.
std::u16string DecodeWithOffsets(std::string_view bytes, std::vector<std::size_t>* offsets,
                                 LineBreaks breaks = LineBreaks::TextArea,
                                 const ForeignChars* foreign = nullptr);

// A character that code page 932 cannot hold, with its 1-based line and column (in characters).
struct Unencodable {
    char32_t codePoint = 0;
    std::size_t line = 0;
    std::size_t column = 0;
};

struct Encoded {
    std::string bytes;
    std::optional<Unencodable> error;  // set when the text holds such a character; bytes empty
};

// Usual Unicode variants take their code page 932 form (U+301C wave dash -> 0x81 0x60,
// U+2212 minus -> 0x81 0x7C, ...); in the text area U+2028 and U+2029 are line breaks too.
// With `foreign`, a character the code page cannot hold takes a user-defined code from it (as
// does a user-defined character of the text whose code the table gave to another, and a
// variant unless `variants` is Folded); the error is then set only when every such code is
// taken. Without a table variants are always folded.
Encoded Encode(std::u16string_view text, LineBreaks breaks = LineBreaks::TextArea,
               ForeignChars* foreign = nullptr, Variants variants = Variants::Kept);

// The same two conversions for a text kept as UTF-8 with CR LF line breaks (the text area's):
// the bytes decode to it and it encodes back to them (variants kept through the table).
std::string DecodeToUtf8(std::string_view bytes, const ForeignChars* foreign = nullptr);
Encoded EncodeFromUtf8(std::string_view text, ForeignChars* foreign = nullptr);

// Byte offset in the encoded text of the UTF-16 position `unit` (text-area line breaks: CR LF
// counts two), encoded with a table: a character the code page cannot hold, and a variant,
// count two bytes, as the table's code.
std::size_t ByteOffsetOfUnit(std::u16string_view text, std::size_t unit);

// UTF-16 position in the decoded text of the byte offset `offset`; an offset inside a character
// gives the position of that character.
std::size_t UnitOfByteOffset(std::string_view bytes, std::size_t offset,
                             const ForeignChars* foreign = nullptr);

// The character a double-byte code stands for, also where the code duplicates another (the NEC
// and IBM extension rows); nullopt for a code without one.
std::optional<char16_t> CharacterOfCode(std::uint16_t code);
// The double-byte code a character takes when encoded (the preferred one of duplicates).
std::optional<std::uint16_t> PreferredCodeOf(char16_t character);

// Whether the code page writes `c` under the code of another character; every such character,
// from the code page's own table.
bool IsVariant(char32_t c);
const std::vector<char16_t>& VariantCharacters();

// The code page's own code of the variant that `foreign` gave `code` to; nullopt for any other
// code (a character beyond the code page, a code of the code page).
std::optional<std::uint16_t> VariantCode(std::uint16_t code, const ForeignChars* foreign);

// `bytes` (encoded through `foreign`) with every variant at the code page's own code, for
// commands that read the text as bytes of a Japanese encoding.
std::string FoldVariants(std::string_view bytes, const ForeignChars& foreign);

// The character that cannot be encoded, written for a message: "「😀」(U+1F600)".
std::string DescribeForMessage(char32_t codePoint);

}  // namespace tabiro::cp932

namespace tabiro {

// A UTF-8 literal of the program's own texts in Shift_JIS (they all have a Shift_JIS form).
std::string SjisFromUtf8(std::string_view text);

}  // namespace tabiro
