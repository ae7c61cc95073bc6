/*
 * Finds the RFC 2047 encoded words in a raw header value and decodes each one alone through
 * DecodeCharset. HeaderPieces looks for each "=?" and asks EncodedWordAt to parse and decode the
 * word there. It then joins that word with any encoded words that follow it across white space
 * only, giving one decoded piece. Text between runs goes into undecoded pieces with CR and LF
 * dropped. WithEncodedWordsAsOneUtf8Word writes each decoded piece back as a single UTF-8 Base64
 * word and keeps the rest as it came.
 */
#include "mail/encoded_words.h"

#include <optional>

#include "commands/byte_encodings.h"
#include "mail/charset_text.h"

namespace tabiro::mail {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

// Gives -1 for a character that is no hex digit, so callers test with >= 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Q decoding: "_" is a space, "=" with two hex digits is that byte, and anything else passes as it
// is, including an "=" without two hex digits after it; "a=3Db_c" gives "a=b c".
std::string QDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += ' ';
        } else if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct DecodedWord {
    std::size_t end;  // just after its "?="
    std::string utf8;
};

// The encoded word at `start` ("=?" there), decoded; nullopt when it is none.
std::optional<DecodedWord> EncodedWordAt(std::string_view raw, std::size_t start) {
    // charsetEnd is the "?" after the charset; a word needs one method letter and then another
    // "?", which sits at charsetEnd + 2.
    const std::size_t charsetEnd = raw.find('?', start + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= raw.size() ||
        raw[charsetEnd + 2] != '?') {
        return std::nullopt;
    }
    const char method = raw[charsetEnd + 1];
    const bool base64 = method == 'B' || method == 'b';
    if (!base64 && method != 'Q' && method != 'q') return std::nullopt;
    // The text starts just after the third "?", so the search for the closing "?=" cannot take
    // that "?" for it.
    const std::size_t textEnd = raw.find("?=", charsetEnd + 3);
    if (textEnd == std::string_view::npos) return std::nullopt;
    std::string_view charset = raw.substr(start + 2, charsetEnd - start - 2);
    const std::string_view text = raw.substr(charsetEnd + 3, textEnd - charsetEnd - 3);
    // White space inside ends the match, so a stray "=?" in ordinary text and a later "?=" are not
    // read as one word.
    if (charset.find_first_of(kWhiteSpace) != std::string_view::npos ||
        text.find_first_of(kWhiteSpace) != std::string_view::npos) {
        return std::nullopt;
    }
    // "iso-2022-jp*ja" becomes "iso-2022-jp"; with no "*", find gives npos and the whole charset
    // stays.
    charset = charset.substr(0, charset.find('*'));  // a language after "*"
    const std::string bytes = base64 ? Base64Decode(text) : QDecoded(text);
    // Only the text is kept; a note from DecodeCharset about a wrong or missing label is dropped.
    return DecodedWord{textEnd + 2, DecodeCharset(bytes, charset).utf8};
}

}  // namespace

std::vector<HeaderPiece> HeaderPieces(std::string_view raw) {
    std::vector<HeaderPiece> pieces;
    // Plain text joins the last undecoded piece, or opens a new one after a decoded piece;
    // dropping CR and LF undoes folding while the white space after them stays.
    const auto addAsItCame = [&pieces](std::string_view text) {
        if (text.empty()) return;
        if (pieces.empty() || pieces.back().decoded) pieces.push_back({});
        for (const char c : text) {
            if (c != '\r' && c != '\n') pieces.back().text += c;
        }
    };
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t start = raw.find("=?", at);
        if (start == std::string_view::npos) {
            addAsItCame(raw.substr(at));
            break;
        }
        std::optional<DecodedWord> word = EncodedWordAt(raw, start);
        // Not an encoded word: the "=?" goes in as plain text and the scan goes on after it.
        if (!word) {
            addAsItCame(raw.substr(at, start + 2 - at));
            at = start + 2;
            continue;
        }
        addAsItCame(raw.substr(at, start - at));
        HeaderPiece run{std::move(word->utf8), true};
        std::size_t end = word->end;
        for (;;) {
            // Only white space may separate words of one run, and it is dropped: "=?us-ascii?Q?x?=
            // \r\n =?us-ascii?Q?y?=" gives the single piece "xy".
            const std::size_t next = raw.find_first_not_of(kWhiteSpace, end);
            if (next == std::string_view::npos || raw.substr(next, 2) != "=?") break;
            std::optional<DecodedWord> following = EncodedWordAt(raw, next);
            // An "=?" that is no word ends the run; `at` then stops before the white space, which
            // the next turn adds as plain text.
            if (!following) break;
            run.text += following->utf8;
            end = following->end;
        }
        pieces.push_back(std::move(run));
        at = end;
    }
    return pieces;
}

std::string WithEncodedWordsAsOneUtf8Word(std::string_view raw) {
    std::string out;
    for (const HeaderPiece& piece : HeaderPieces(raw)) {
        // Each run becomes one Base64 word in UTF-8, whatever charsets its words had.
        out += piece.decoded ? "=?UTF-8?B?" + Base64Encode(piece.text) + "?=" : piece.text;
    }
    return out;
}

}  // namespace tabiro::mail
