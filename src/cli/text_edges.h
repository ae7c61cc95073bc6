// The filter's text at its edges: the input made Shift_JIS for a command and the command's
// output made the text's encoding again, with what is said when a byte or a character does not
// fit (a message without the program's name).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/localized.h"
#include "files/file_encoding.h"
#include "text/foreign_chars.h"

namespace tabiro::cli {

// Where some bytes stand in the whole input: the bytes and the line ends (LF) before them.
struct InputPlace {
    std::size_t byte = 0;
    std::size_t lines = 0;
};

// Whether a text breaks its lines with LF alone, as a Unix text: its first LF has no CR before
// it (in UTF-8 as in Shift_JIS, CR and LF are bytes of their own). Such a text's lines are
// given CR LF for the line commands and LF again afterwards. Told by the first line end, a run
// in pieces tells it as the whole text's run does.
bool EndsLinesInLf(std::string_view text);

// Text in `encoding` to Shift_JIS, line ends as they are; a character beyond the code page
// takes a user-defined code from `foreign`. nullopt after setting `error` when the bytes are
// not in that encoding or no code is left.
std::optional<std::string> ToShiftJis(std::string_view bytes, files::FileEncoding encoding,
                                      cp932::ForeignChars& foreign, bool japanese,
                                      std::string& error, InputPlace at = {});

// Shift_JIS to text in `encoding`; nullopt after setting `error` when it cannot hold a character.
std::optional<std::string> FromShiftJis(std::string_view sjis, files::FileEncoding encoding,
                                        const cp932::ForeignChars* foreign, bool japanese,
                                        std::string& error);

// "U+1F600".
std::string CodePoint(char32_t c);

// "U+1F600 at line 2, U+20BB7 at line 3".
template <typename Found>
std::string ListAtLines(const std::vector<Found>& found, bool japanese) {
    std::string list;
    for (const Found& f : found) {
        if (!list.empty()) list += ", ";
        list += Say(say::kAtLine, japanese, {CodePoint(f.character), std::to_string(f.line)});
    }
    return list;
}

}  // namespace tabiro::cli
