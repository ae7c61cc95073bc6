// UTF-8 <-> UTF-16 for the filter's edges.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro::utf8 {

// Nullopt when the bytes are not valid UTF-8; `badOffset` then holds the first bad byte.
std::optional<std::u16string> ToUtf16(std::string_view bytes, std::size_t* badOffset = nullptr);
std::string FromUtf16(std::u16string_view text);

}  // namespace tabiro::utf8
