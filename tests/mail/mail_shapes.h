// Messages made in the tests in the shapes mail clients send: the charsets, encoded words and
// transfer encodings of Japanese mail.
#pragma once

#include <string>
#include <string_view>

#include "commands/byte_encodings.h"
#include "files/text_file.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro::mail::shapes {

inline std::string Jis(std::string_view utf8) {
    return files::EncodeText(*utf8::ToUtf16(utf8),
                             {files::FileEncoding::Iso2022Jp, files::LineEnd::Lf, false})
        .bytes;
}
inline std::string EucJp(std::string_view utf8) {
    return files::EncodeText(*utf8::ToUtf16(utf8),
                             {files::FileEncoding::EucJp, files::LineEnd::Lf, false})
        .bytes;
}
inline std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// An RFC 2047 encoded word of bytes in a charset, Base64.
inline std::string Word(std::string_view charset, std::string_view bytes) {
    return "=?" + std::string(charset) + "?B?" + Base64Encode(bytes) + "?=";
}

// Quoted-printable as a client writes it: bytes beyond ASCII and "=" as =XX, lines over 60
// characters broken softly.
inline std::string QuotedPrintable(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t column = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += '\n';
            column = 0;
            continue;
        }
        if (column >= 60) {
            out += "=\n";
            column = 0;
        }
        if (b >= 0x80 || c == '=') {
            out += '=';
            out += kHex[b >> 4];
            out += kHex[b & 15];
            column += 3;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

// Base64 in lines of 76 characters.
inline std::string Base64Lines(std::string_view bytes) {
    const std::string flat = Base64Encode(bytes);
    std::string out;
    for (std::size_t i = 0; i < flat.size(); i += 76) out += flat.substr(i, 76) + "\n";
    return out;
}

}  // namespace tabiro::mail::shapes
