// A received message (RFC 5322, as a mail client saves it: a .eml file) read for a reply: its
// sender, date and subject, the text of its body, and what it carries besides. GMime does the
// MIME work (headers' encoded words, parts, transfer encodings); the Japanese charsets are read
// by the same code that reads text files, so the NEC and IBM extension characters of Japanese
// mail (①, ㈱) come through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mail/charset_text.h"
#include "mail/mail_note.h"

namespace tabiro::mail {

// The instant a message was sent, and the offset from UTC it was written in.
struct SentAt {
    std::int64_t unixSeconds = 0;
    int offsetMinutes = 0;
};

// Every text is UTF-8.
struct ReceivedMessage {
    std::string fromName;     // the display name; empty when the From header has none
    std::string fromAddress;  // the sender's address
    std::string subject;
    std::optional<SentAt> date;            // nullopt: no Date header that reads as one
    std::string body;                      // the text of the body, lines ended by LF
    bool bodyFromHtml = false;             // the message had no text/plain part: its HTML's text
    std::vector<std::string> attachments;  // their file names (or types): none of them opened
    // What the reader should know: a charset label that was wrong, a message cut short.
    std::vector<Note> notes;
};

// Why bytes are not read as a message.
struct NotMail {
    Note reason;
};

// A message whose text starts with header fields ("Name: value", an mbox "From " line before
// them allowed) and names a sender, recipient, subject, date or message ID; bytes with NUL in
// the header or no header at all are NotMail.
std::variant<ReceivedMessage, NotMail> ReadReceivedMessage(std::string_view bytes);

}  // namespace tabiro::mail
