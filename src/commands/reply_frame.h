// The frame of a Japanese business reply around the quotation: above it the address block of the
// sender, the greeting and the writer's own name; below it the closing and the writer's signature.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/seasonal_greeting.h"

namespace tabiro {

// The writer, as the settings keep them (Shift_JIS).
struct ReplyProfile {
    std::string name;       // "佐藤"
    std::string company;    // "株式会社テスト"
    std::string signature;  // lines with CR LF
    bool formal = false;    // a seasonal greeting opens the reply
};

struct FramedReply {
    std::string text;  // Shift_JIS
    // The first marker left for the user (〔会社名〕, 〔お名前〕), or an empty selection where the
    // answer is typed.
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;
};

// Where the writer's own signature already stands in a draft: the signature `signature` (as the
// settings keep it) whole at the start of a line, or, in a reply (a text with a quotation), its
// last unquoted "-- " line; npos when neither.
std::size_t OwnSignatureStart(std::string_view text, std::string_view signature);

// The received text is the quotation's first level (the latest message), or the whole text when
// nothing is quoted; the frame goes before the whole text and after it, the closing before the
// writer's own signature where the draft holds one (OwnSignatureStart), which then stands for
// the profile's. `date` chooses the
// seasonal greeting of the formal style and must exist (IsValidDate).
FramedReply FrameReply(std::string_view text, const ReplyProfile& profile,
                       const CalendarDate& date);

}  // namespace tabiro
