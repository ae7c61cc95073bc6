/*
 * Percent-encodes Shift_JIS bytes. AppendEncoded keeps letters, digits and "*-.@_", writes a space
 * as "+" and escapes the rest; UrlDecode undoes the escapes and the "+". EncodeTagLinks gathers
 * each tag from "<" to ">" and hands it to AppendProcessedTag. That function picks an href or
 * image src value for EncodeAttribute, which keeps printable ASCII in the value and sends only the
 * other characters through AppendEncoded.
 */
#include "commands/url_encoding.h"

#include <array>
#include <optional>

#include "text/sjis_chars.h"

namespace tabiro {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsAsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The encoder's own double-byte test: lead bytes only up to 0xEF.
bool StartsEncoderDoubleByte(std::string_view text, std::size_t i) {
    // A pair here is a lead of 0x81-0x9F or 0xE0-0xEF with a CP932 trail byte after it. A lead
    // from 0xF0 up is not taken as a pair, so its bytes are escaped one by one.
    if (i + 1 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) &&
           IsCp932TrailByte(trail);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Bytes that stand for themselves when they are single characters.
constexpr std::array<bool, 256> kKept = [] {
    std::array<bool, 256> kept{};
    for (int b = 0; b < 256; ++b) {
        kept[b] = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                  b == '*' || b == '-' || b == '.' || b == '@' || b == '_';
    }
    return kept;
}();

void AppendEncoded(std::string& out, std::string_view text) {
    // Written through a pointer into room for the longest result: three bytes per byte.
    const std::size_t start = out.size();
    // No byte gives more than three output bytes, and a pair gives at most six, so w stays inside
    // this room. The string is not resized again until the end, which keeps w pointing into it.
    out.resize(start + text.size() * 3);
    char* w = out.data() + start;
    auto percent = [&w](unsigned char b) {
        w[0] = '%';
        w[1] = kHexDigits[b >> 4];
        w[2] = kHexDigits[b & 0xF];
        w += 3;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (StartsEncoderDoubleByte(text, i)) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            percent(b);
            // A trail byte that is an ASCII letter is written as it stands after the escaped lead.
            // Bytes 0x83 0x41 give "%83A", while 0x82 0xA0 give "%82%A0".
            if (IsAsciiLetter(trail)) {
                *w++ = static_cast<char>(trail);
            } else {
                percent(trail);
            }
            i += 2;
            continue;
        }
        if (b == ' ') {
            *w++ = '+';
        } else if (kKept[b]) {
            *w++ = static_cast<char>(b);
        } else {
            percent(b);  // "?", "&", "=", "%" among them
        }
        ++i;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

// The tag with the double-quoted value after `name` encoded; nullopt when there is none.
std::optional<std::string> EncodeAttribute(std::string_view tag, std::string_view name) {
    // The first occurrence of name anywhere in the tag is taken. The value is the text between the
    // next two double quotes after it.
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t open = tag.find('"', at + name.size());
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = tag.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string out(tag.substr(0, open + 1));
    ForEachCp932Char(tag.substr(open + 1, close - open - 1), [&](std::string_view ch) {
        const auto b = static_cast<unsigned char>(ch[0]);
        // Printable ASCII, "%" and "?" included, stays as it is, so an escape already in the value
        // is not escaped again. A space or a double-byte character goes through AppendEncoded.
        if (ch.size() == 1 && b >= 0x21 && b <= 0x7E) {
            out.append(ch);
        } else {
            AppendEncoded(out, ch);
        }
    });
    out.append(tag.substr(close));
    return out;
}

void AppendProcessedTag(std::string& out, std::string_view tag) {
    std::optional<std::string> encoded;
    if (tag.find("href") != std::string_view::npos) {
        encoded = EncodeAttribute(tag, "href");
    } else if (tag.find("<img") != std::string_view::npos &&
               tag.find("http") != std::string_view::npos) {
        encoded = EncodeAttribute(tag, "src");
    }
    out.append(encoded ? std::string_view(*encoded) : tag);
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    AppendEncoded(out, text);
    return out;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must exist and be hexadecimal. "%4" at the end, or "%zz", falls to the last
        // branch and is copied byte by byte.
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string EncodeTagLinks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool inTag = false;
    std::size_t pendingStart = 0;  // the pending tag is text[pendingStart, i)
    std::size_t pendingLength = 0;
    // "<" and ">" are never second bytes, so the tags can be found byte by byte; the characters
    // of a value are taken whole when it is encoded.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A tag runs from "<" through its ">". The ">" clears inTag but still joins the pending
        // span. The span is written out at the next byte outside a tag, or at the end when the
        // text stops inside one.
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        if (!inTag && c != '>') {
            if (pendingLength > 0) {
                AppendProcessedTag(out, text.substr(pendingStart, pendingLength));
                pendingLength = 0;
            }
            out.push_back(c);
        } else {
            if (pendingLength == 0) pendingStart = i;
            ++pendingLength;
        }
    }
    if (pendingLength > 0) AppendProcessedTag(out, text.substr(pendingStart, pendingLength));
    return out;
}

}  // namespace tabiro
