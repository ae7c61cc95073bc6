// The writer's details for the frame of a reply and the depth that tidying keeps, as the
// settings file holds them (Shift_JIS, one line each).
#pragma once

#include <string>
#include <string_view>

#include "commands/reply_frame.h"

namespace tabiro {

struct ReplySettings {
    std::string name;        // "ReplyName"
    std::string company;     // "ReplyCompany"
    std::string signature;   // "ReplySignature": line breaks written as \n, backslashes as \\ .
    std::string style;       // "ReplyStyle": "1" formal (with the seasonal greeting), else plain
    std::string quoteDepth;  // "QuoteDepth": the levels "引用を整理" keeps
    // "ReplyAttribution": the line above the quotation of a received message opened for a reply
    // (the fields of mail/reply_start.h)
    std::string attribution;
};

// A text of several lines (CR LF) as one line of the settings file, and back.
std::string JoinLinesForSettings(std::string_view text);
std::string SplitLinesFromSettings(std::string_view value);

// The writer as the frame takes them; the signature with its line breaks back.
ReplyProfile ProfileOf(const ReplySettings& settings);

// The depth kept, the default when the setting holds none in range.
int QuoteDepthOf(const ReplySettings& settings);

}  // namespace tabiro
