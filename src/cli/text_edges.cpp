/*
 * Converts text between the input's encoding and Shift_JIS around a command. ToShiftJis decodes to
 * UTF-16 and encodes to Shift_JIS, giving unmapped characters codes from the shared ForeignChars
 * table; FromShiftJis decodes with that same table and encodes again. Failures become localized
 * messages whose positions are shifted by an InputPlace, so a piece reports places in the whole
 * input.
 */
#include "cli/text_edges.h"

#include <cstdio>

#include "files/text_file.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

std::string NameOf(files::FileEncoding encoding) {
    return std::string(files::EncodingName(encoding));
}

}  // namespace

// Only the first LF is examined: "a\r\nb\n" is false and "a\nb\r\n" is true; an LF at index 0 has
// no byte before it and counts as LF alone.
bool EndsLinesInLf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r');
}

std::string CodePoint(char32_t c) {
    char code[16];
    // At least four hex digits: 0x41 gives "U+0041", and 0x1F600 gives "U+1F600".
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

std::optional<std::string> ToShiftJis(std::string_view bytes, files::FileEncoding encoding,
                                      cp932::ForeignChars& foreign, bool japanese,
                                      std::string& error, InputPlace at) {
    std::size_t badByte = 0;
    const std::optional<std::u16string> text = files::DecodeAs(bytes, encoding, &badByte);
    if (!text) {
        // The reported byte is at.byte + badByte + 1; with at.byte 100 and badByte 4, the message
        // names byte 105.
        error = Say(say::kNotInEncoding, japanese,
                    {NameOf(encoding), std::to_string(at.byte + badByte + 1)});
        return std::nullopt;
    }
    cp932::Encoded encoded = cp932::Encode(*text, cp932::LineBreaks::AsIs, &foreign);
    if (const auto& bad = encoded.error) {
        // The line adds at.lines, the LFs before this piece; the column is passed on as Encode
        // gives it.
        error = Say(say::kNoUserDefinedCode, japanese,
                    {CodePoint(bad->codePoint), std::to_string(at.lines + bad->line),
                     std::to_string(bad->column)});
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

std::optional<std::string> FromShiftJis(std::string_view sjis, files::FileEncoding encoding,
                                        const cp932::ForeignChars* foreign, bool japanese,
                                        std::string& error) {
    const std::u16string text = cp932::Decode(sjis, cp932::LineBreaks::AsIs, foreign);
    // UTF-8 output goes straight through utf8::FromUtf16 and never reaches the unfit check.
    if (encoding == files::FileEncoding::Utf8) return utf8::FromUtf16(text);
    // Other encodings list every character they cannot hold, each with its line, in one message.
    files::EncodedText encoded = files::EncodeText(text, {encoding, files::LineEnd::Lf, false});
    if (!encoded.unfit.empty()) {
        error = Say(say::kNotInOutputEncoding, japanese,
                    {NameOf(encoding), ListAtLines(encoded.unfit, japanese)});
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

}  // namespace tabiro::cli
