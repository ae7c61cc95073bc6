// A text file's bytes as text and back: which encoding and line ends a file was read in, and the
// same bytes again when it is written in them unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_encoding.h"

namespace tabiro::files {

// How a file's text is written: the encoding, the line end, and a byte-order mark at its start.
struct TextForm {
    FileEncoding encoding = FileEncoding::Utf8;
    LineEnd lineEnd = LineEnd::Lf;
    bool byteOrderMark = false;
    bool operator==(const TextForm&) const = default;
};

// The text ('\n' between lines) and the form it was read in.
struct DecodedText {
    std::u16string text;
    TextForm form;
};

// Reads any file: a byte-order mark decides; else valid UTF-8 with bytes beyond ASCII is UTF-8;
// else the guess of the Japanese encoding (ISO-2022-JP, EUC-JP when its bytes are that
// throughout), Shift_JIS for anything else beyond ASCII, UTF-8 for plain ASCII. Shift_JIS reads
// every byte string and writes it back unchanged (bytes without a character become stand-ins).
// The line end is the file's first one (LF when it has none); CR LF then becomes '\n'.
DecodedText DecodeText(std::string_view bytes);

// The encoding DecodeText reads the bytes in, found without decoding them (a byte-order mark is
// taken at its word: the decoding falls back to the guess when what follows is not that).
FileEncoding DetectEncoding(std::string_view bytes);

// The bytes read as `encoding` (no byte-order mark, line ends untouched); nullopt when they are
// not that encoding, with `badOffset` (when given) set to the first byte that is not. Shift_JIS
// reads everything.
std::optional<std::u16string> DecodeAs(std::string_view bytes, FileEncoding encoding,
                                       std::size_t* badOffset = nullptr);

// A character the form's encoding cannot hold, with the 1-based line it first stands on.
struct Unfit {
    char32_t character;
    std::size_t line;
    bool operator==(const Unfit&) const = default;
};

// The text's bytes in `form` ('\n' written as the line end). `unfit` lists every character the
// encoding cannot hold, each once, in text order; the bytes are then not to be written.
struct EncodedText {
    std::string bytes;
    std::vector<Unfit> unfit;
};
EncodedText EncodeText(std::u16string_view text, const TextForm& form);

}  // namespace tabiro::files
