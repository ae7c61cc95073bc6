// Characters that code page 932 cannot hold (emoji, Hangul, 𠮷, ...), and those it holds only
// under the code of another character, each given a double-byte code for as long as a byte
// view of a text lives, so that every command keeps working on Shift_JIS bytes and such
// characters pass through it untouched.
//
// Only codes that no walk of the commands can split are given: a search, a line command,
// masking or extraction sees each as one double-byte character, never its second byte alone
// nor a byte joined to the next. They come first from the rows the code page leaves empty
// (0x85, 0x86, 0xEB, 0xEC, 0xEF, with any second byte), then from the codes it leaves
// unassigned in the other rows those walks take as double-byte (0x81-0x9F, 0xE0-0xEF), and last
// from the user-defined area (0xF040-0xF9FC), whose first byte the searches take as a character
// of its own: there only the 150 codes whose second byte no search can match nor join to the
// next byte (0x80, 0xA0, 0xF0-0xFC). A text needing more is refused by the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabiro::cp932 {

class ForeignChars {
  public:
    // The code that stands for the character, given a new one when it has none; nullopt when
    // every code is taken.
    std::optional<std::uint16_t> CodeFor(char32_t c);
    std::optional<std::uint16_t> FindCode(char32_t c) const;
    // A character of the text itself stands at this code (a user-defined character, or bytes
    // of an empty row kept as they came): never give it away.
    void Reserve(std::uint16_t code) { reserved_.emplace(code, true); }
    // The character a code stands for, when the table gave it one.
    std::optional<char32_t> CharAt(std::uint16_t code) const;
    bool empty() const { return byCode_.empty(); }
    std::size_t size() const { return byCode_.size(); }

    // "8540=1F600,8541=20BB7": the entries, in the order they were given; and back (nullopt for
    // anything else: a code no table gives, a code or a character twice). Tables written when
    // only user-defined codes were given ("F0FA=1F600") read as they always did.
    std::string Serialize() const;
    static std::optional<ForeignChars> Parse(std::string_view text);

    // The characters of the table that stand in `bytes` (a Shift_JIS text, CR LF or LF between
    // lines), each once, with the 1-based line where it first stands; in text order.
    struct Found {
        char32_t character;
        std::size_t line;
    };
    std::vector<Found> FindIn(std::string_view bytes) const;

    // Only the entries whose codes stand in `bytes`.
    ForeignChars UsedIn(std::string_view bytes) const;

    // The table made again once it is full: only the entries whose characters are `present`
    // (in the texts it serves), each with its code, and the codes kept for the texts' own
    // characters; every other code may be given again. Bytes written with it that are kept
    // elsewhere must carry their entries (UsedIn).
    ForeignChars Rebuilt(const std::function<bool(char32_t)>& present) const;

  private:
    void Add(std::uint16_t code, char32_t c);

    std::vector<std::pair<std::uint16_t, char32_t>> order_;
    std::unordered_map<std::uint16_t, char32_t> byCode_;
    std::unordered_map<char32_t, std::uint16_t> byChar_;
    std::unordered_map<std::uint16_t, bool> reserved_;
    std::size_t next_ = 0;  // into the order codes are given in
};

// Whether the code lies in the user-defined area.
constexpr bool IsUserDefinedCode(std::uint16_t code) {
    return code >= 0xF040 && code <= 0xF9FC && (code & 0xFF) >= 0x40 && (code & 0xFF) != 0x7F &&
           (code & 0xFF) <= 0xFC;
}

// The first bytes of the empty rows whose codes are given first.
constexpr bool IsEmptyRowLeadByte(unsigned char b) {
    return b == 0x85 || b == 0x86 || b == 0xEB || b == 0xEC || b == 0xEF;
}

// Whether the code lies in one of those rows.
constexpr bool IsEmptyRowCode(std::uint16_t code) {
    return IsEmptyRowLeadByte(static_cast<unsigned char>(code >> 8)) && (code & 0xFF) >= 0x40 &&
           (code & 0xFF) != 0x7F && (code & 0xFF) <= 0xFC;
}

// Whether the code page leaves the code unassigned in a row whose first byte every walk takes
// as a lead byte (0x81-0x9F, 0xE0-0xEF), the empty rows aside.
bool IsUnassignedCode(std::uint16_t code);

// Whether a table may give the code, or read it from a table stored earlier.
inline bool IsForeignCode(std::uint16_t code) {
    return IsEmptyRowCode(code) || IsUserDefinedCode(code) || IsUnassignedCode(code);
}

}  // namespace tabiro::cp932
