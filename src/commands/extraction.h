// Reducing a text to the mail addresses or the URLs it holds.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// Every at sign (the full-width one counts) gives one entry "local@domain;" from the ASCII
// address characters around it; all entries on one line, in text order, ready to paste into an
// address field.
std::string ExtractMailAddresses(std::string_view text);

// Every "://" gives one URL line; the scheme "ttp" is mended to "http". Input lines after the
// first URL's line that hold none show as empty lines.
std::string ExtractUrls(std::string_view text);
// The same over a text in parts cut after a CR LF: `urlBefore` says whether an earlier part
// gave a URL, and is kept up to date.
std::string ExtractUrls(std::string_view text, bool& urlBefore);

}  // namespace tabiro
