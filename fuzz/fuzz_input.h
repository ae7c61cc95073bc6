// Splits a fuzzer's bytes into a command's text and its arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro::fuzz {

// The first byte chooses, the next ones are switches, then the arguments and the text follow,
// separated by the byte 0xFF 0x00 pair (which no Shift_JIS text needs).
struct FuzzInput {
    unsigned char choice = 0;
    unsigned char flags = 0;
    std::vector<std::string> arguments;
    std::string text;

    FuzzInput(const std::uint8_t* data, std::size_t size, std::size_t argumentCount) {
        std::string_view rest(reinterpret_cast<const char*>(data), size);
        if (!rest.empty()) choice = static_cast<unsigned char>(rest[0]), rest.remove_prefix(1);
        if (!rest.empty()) flags = static_cast<unsigned char>(rest[0]), rest.remove_prefix(1);
        static constexpr std::string_view kSeparator{"\xFF\x00", 2};
        for (std::size_t i = 0; i < argumentCount; ++i) {
            const std::size_t end = rest.find(kSeparator);
            arguments.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        }
        text.assign(rest);
    }
    bool Flag(int bit) const { return (flags >> bit) & 1; }
};

}  // namespace tabiro::fuzz
