// The text of a MIME part's or an encoded word's bytes in the charset its label names, and what
// they are read as when the label is wrong or missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mail/mail_note.h"

namespace tabiro::mail {

// ASCII letters lowered: the names of charsets and header fields.
std::string AsciiLower(std::string_view text);

// The text of a charset's bytes as UTF-8: the label when the bytes are that charset, else the
// encoding they read as (UTF-8, ISO-2022-JP, EUC-JP, Shift_JIS when they are plausibly
// Japanese, else windows-1252), with a note saying so. EUC-JP bytes labelled Shift_JIS, which
// Shift_JIS reads as half-width kana, are read as EUC-JP with the note.
struct CharsetText {
    std::string utf8;
    std::optional<Note> note;
};
CharsetText DecodeCharset(std::string_view bytes, std::string_view label);

}  // namespace tabiro::mail
