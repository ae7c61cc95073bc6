// A line command over UTF-8 text in pieces: each piece, cut after an LF (which no character of
// UTF-8 holds, so none is split), is made Shift_JIS for the command and the command's output
// UTF-8 again, as the whole text's run does at its edges.
#pragma once

#include "cli/commands.h"
#include "cli/line_stream.h"
#include "text/foreign_chars.h"

namespace tabiro::cli {

// `inner` is the command's runner, taking pieces that end as `innerEnd` says (after a CR LF or
// after an LF); `foreign` is the table the arguments were made Shift_JIS with, kept for the run.
PieceRunner Utf8LinePieces(PieceRunner inner, PieceEnd innerEnd, cp932::ForeignChars& foreign,
                           bool japanese);

}  // namespace tabiro::cli
