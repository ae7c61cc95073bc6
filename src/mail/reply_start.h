// The start of a reply to a received message: an attribution line made by a pattern, a blank
// line, and the message's body quoted line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mail/received_message.h"

namespace tabiro::mail {

// The pattern's fields:
//   %Y year, %m month (1-12), %d day (1-31), %a weekday (日 月 火 水 木 金 土),
//   %H hour (00-23), %M minute (00-59) — the date empty when the message has none;
//   %n the sender's name (the address when the From header names none), %e the address,
//   %s the subject, %% a percent sign. Anything else stands as written. UTF-8.
// What an empty field would have filled goes with it: a bracket holding only empty fields, a
// word (text between spaces or 、) whose fields are all empty with one separator beside it, and
// in a word that stays, the text after an empty field up to the next field.
inline constexpr std::string_view kDefaultAttributionPattern =
    "%Y年%m月%d日(%a) %H:%M、%n 様 <%e> からのメール:";

// The attribution line, the date shown at `shownOffsetMinutes` from UTC.
std::string Attribution(const ReceivedMessage& message, std::string_view pattern,
                        int shownOffsetMinutes);

// The attribution, a blank line and the body with "> " in front of every line (the same
// quotation as the window's "> 追加", skip words or not), lines ended by CR LF. UTF-8.
std::string ReplyStart(const ReceivedMessage& message, std::string_view pattern,
                       int shownOffsetMinutes);

// What the user should be told beside the reply's start, one sentence each: the message's notes,
// then its attachments by name ("添付ファイル（開いていません）: a.pdf、b.png").
std::vector<Note> ReadingNotes(const ReceivedMessage& message);

// The local time zone's offset from UTC at an instant, in minutes (TZ and the system's zone).
int LocalOffsetMinutes(std::int64_t unixSeconds);

}  // namespace tabiro::mail
