// UTF-8 <-> UTF-16 for the filter's edges and the text area.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro::utf8 {

// Nullopt when the bytes are not valid UTF-8; `badOffset` then holds the first bad byte.
std::optional<std::u16string> ToUtf16(std::string_view bytes, std::size_t* badOffset = nullptr);
std::string FromUtf16(std::u16string_view text);

// The character starting at `i`: its code point and byte length. What is not UTF-8 (a stray or
// cut sequence, an overlong form, a surrogate) gives U+FFFD with length 1.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};
Decoded DecodeAt(std::string_view bytes, std::size_t i);

// The bytes with each one that starts no UTF-8 character replaced by U+FFFD: always UTF-8.
std::string Repaired(std::string_view bytes);

// Appends the UTF-8 form of `codePoint` (a surrogate becomes U+FFFD).
void Append(std::string& out, char32_t codePoint);

}  // namespace tabiro::utf8
