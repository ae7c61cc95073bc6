/*
 * Decodes UTF-8 one character at a time and re-encodes code points for Repaired and both UTF-16
 * conversions. A bad byte decodes as U+FFFD of length 1, so callers step one byte and
 * resynchronise; ToUtf16 tells this from a real U+FFFD by that length, as an encoded U+FFFD takes
 * three bytes.
 */
#include "text/utf8.h"

namespace tabiro::utf8 {

Decoded DecodeAt(std::string_view bytes, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = at(i);
    if (b < 0x80) return {b, 1};
    char32_t cp = 0;
    std::size_t length = 0;
    // Leads C0 and C1 could only start overlong forms and F5 and up would pass U+10FFFF, so they
    // keep length 0 and fail below.
    if (b >= 0xC2 && b <= 0xDF) {
        cp = b & 0x1F;
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        cp = b & 0x0F;
        length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        cp = b & 0x07;
        length = 4;
    }
    // A sequence cut by the end of the bytes fails before any continuation byte is read.
    bool ok = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
        ok = (at(i + k) & 0xC0) == 0x80;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    ok = ok && !(length == 3 && cp < 0x800) && !(length == 4 && cp < 0x10000) &&
         !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    // Example: E0 80 80 decodes to 0, below 0x800, so it is overlong and yields U+FFFD with length
    // 1.
    if (!ok) return {0xFFFD, 1};
    return {cp, length};
}

void Append(std::string& out, char32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For U+00E9, 0xE9 >> 6 is 3, giving C3, and 0xE9 & 0x3F is 0x29, giving A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Repaired(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded d = DecodeAt(bytes, i);
        Append(out, d.codePoint);
        i += d.length;
    }
    return out;
}

std::optional<std::u16string> ToUtf16(std::string_view bytes, std::size_t* badOffset) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded d = DecodeAt(bytes, i);
        if (d.length == 1 && d.codePoint == 0xFFFD &&
            static_cast<unsigned char>(bytes[i]) >= 0x80) {
            if (badOffset != nullptr) *badOffset = i;
            return std::nullopt;
        }
        // Code points above U+FFFF become a pair: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D =
        // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (d.codePoint >= 0x10000) {
            const char32_t cp = d.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(d.codePoint));
        }
        i += d.length;
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high surrogate directly followed by a low one is joined; an unpaired one reaches
        // Append, which writes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        Append(out, cp);
    }
    return out;
}

}  // namespace tabiro::utf8
