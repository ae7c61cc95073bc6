// Characters that code page 932 cannot hold (emoji, 𠮷, ...), each given one of the code page's
// user-defined codes (0xF040-0xF9FC) for as long as a byte view of a text lives, so that every
// command keeps working on Shift_JIS bytes and such characters pass through it untouched.
//
// The codes are taken in an order that keeps them apart from what the search primitives can
// match: first the fifty whose second byte is 0x80, 0xA0 or 0xFA-0xFC (no ASCII character, no
// half-width katakana, no lead byte of the search rules and no first byte of another such code),
// then the rest of the user-defined area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabiro::cp932 {

class ForeignChars {
  public:
    // The code that stands for the character, given a new one when it has none; nullopt when
    // every user-defined code is taken.
    std::optional<std::uint16_t> CodeFor(char32_t c);
    std::optional<std::uint16_t> FindCode(char32_t c) const;
    // A user-defined character of the text itself stands at this code: never give it away.
    void Reserve(std::uint16_t code) { reserved_.emplace(code, true); }
    // The character a code stands for, when the table gave it one.
    std::optional<char32_t> CharAt(std::uint16_t code) const;
    bool empty() const { return byCode_.empty(); }
    std::size_t size() const { return byCode_.size(); }

    // "F0FA=1F600,F0FB=20BB7": the entries, in the order they were given; and back (nullopt for
    // anything else, or codes outside the user-defined area).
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

}  // namespace tabiro::cp932
