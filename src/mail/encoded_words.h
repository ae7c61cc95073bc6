// The encoded words of a header (RFC 2047: "=?charset?B?...?=") decoded each on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabiro::mail {

// A header's raw value with each run of encoded words (only white space between them, which
// goes) written again as one UTF-8 word, and its folding undone. Every word is decoded alone,
// in its own charset, by the code that reads bodies (the NEC and IBM extension characters of
// Japanese mail, ①, ㈱, come through): GMime joins adjacent words of one charset before decoding
// and loses everything after a first word that ends in Base64 padding.
std::string WithEncodedWordsAsOneUtf8Word(std::string_view raw);

// The same value in pieces, its folding undone: the text of each run of encoded words (UTF-8),
// and what stands between them as it came (bytes in no declared charset, left to the caller).
struct HeaderPiece {
    std::string text;
    bool decoded = false;
};
std::vector<HeaderPiece> HeaderPieces(std::string_view raw);

}  // namespace tabiro::mail
