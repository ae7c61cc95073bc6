// tabiro-text reply-start: a received message (its bytes as saved, on standard input) in, the
// start of a reply out.
#pragma once

#include "cli/commands.h"

namespace tabiro::cli {

// The attribution made by --pattern (the window's default without it), a blank line and the body
// quoted, in Shift_JIS with the line ends of the message (LF when its lines end in LF alone);
// characters beyond the code page take codes from `input.foreign` (the filter gives them back
// in the output's encoding), or are refused without it. The attachments and what the reading
// noticed go to standard error; a text that is not mail is refused.
CommandOutcome ReplyStartCommand(const CommandInput& input);

}  // namespace tabiro::cli
