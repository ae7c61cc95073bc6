// Characters that break or change in mail sent as ISO-2022-JP: the NEC and IBM extension rows
// of code page 932, half-width katakana, user-defined characters and bytes that are no
// character. The check counts them by kind; the replacement gives each a safe form where one
// exists (① -> (1), Ⅰ -> I, ㈱ -> (株), ㍻ -> 平成, ｶﾞ -> ガ) and lists the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/foreign_chars.h"

namespace tabiro {

enum class MailUnsafeKind {
    NecSpecial,      // row 13: ①, Ⅰ, ㈱, ㍻ …
    NecSelectedIbm,  // rows 89–92
    IbmExtension,    // 0xFA–0xFC
    HalfWidthKana,   // 0xA1–0xDF
    UserDefined,    // 0xF0–0xF9 (also what the program keeps for characters beyond the code page)
    NotACharacter,  // bytes without a character
};
inline constexpr std::size_t kMailUnsafeKinds = 6;

// The check's verdict on every double-byte code (lead byte << 8 | second byte), made once: 0
// for a safe code, the kind's value + 1 otherwise. For walks that look at every character.
const std::array<std::uint8_t, 0x10000>& MailUnsafeCodeTable();

// The kind's name for the user, in UTF-8.
std::string_view MailUnsafeKindName(MailUnsafeKind kind);

struct MailUnsafe {
    std::size_t offset = 0;  // in bytes
    std::size_t length = 0;
    MailUnsafeKind kind = MailUnsafeKind::NotACharacter;
};

// Every unsafe character of a Shift_JIS text, in order. With the table the text was encoded
// through, a variant it gave a code (U+301C WAVE DASH) is judged as the code page's form it
// is sent as.
std::vector<MailUnsafe> FindMailUnsafe(std::string_view text,
                                       const cp932::ForeignChars* foreign = nullptr);

// The counts by kind, in the order of MailUnsafeKind.
std::array<std::size_t, kMailUnsafeKinds> CountByKind(const std::vector<MailUnsafe>& found);

struct MailSafeResult {
    std::string text;
    std::vector<MailUnsafe> kept;  // what had no safe form, with offsets into `text`
};

MailSafeResult MakeMailSafe(std::string_view text, const cp932::ForeignChars* foreign = nullptr);

}  // namespace tabiro
