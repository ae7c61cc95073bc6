// Percent-encoding of Shift_JIS text for URLs, and the link targets inside HTML tags.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

std::string UrlEncode(std::string_view text);
// "%" with two hexadecimal digits gives their byte and "+" a space; a "%" without two
// hexadecimal digits after it is copied as it stands.
std::string UrlDecode(std::string_view text);
// Encodes the characters outside printable ASCII in the double-quoted value of the first
// "href" of each tag (of "src" in an image tag with "http"); a tag without such a value, and
// all text outside tags, stays as it is.
std::string EncodeTagLinks(std::string_view text);

}  // namespace tabiro
