// Writes shell link files the way the desktop of the other platform does: header, an optional
// target ID list, and link info with the local base path (and its UTF-16 copy when asked).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tabiro::testing {

inline void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// `target` in the system code page (Shift_JIS bytes); `unicodeTarget` adds the UTF-16 copy.
inline std::string ShellLinkBytes(const std::string& target, bool withIdList = true,
                                  const std::u16string& unicodeTarget = {}) {
    std::string link;
    PutU32(link, 0x4C);
    link += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    PutU32(link, (withIdList ? 0x1u : 0u) | 0x2u);  // link flags
    link.resize(0x4C, '\0');  // attributes, times, size, icon, show command, hot key: unused
    if (withIdList) {
        PutU16(link, 6);
        link += std::string("\x04\x00\xAB\xCD\x00\x00", 6);
    }
    const bool unicode = !unicodeTarget.empty();
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    std::string info;
    const std::uint32_t baseOffset = headerSize;
    const std::uint32_t suffixOffset = baseOffset + static_cast<std::uint32_t>(target.size()) + 1;
    const std::uint32_t unicodeOffset = suffixOffset + 1;
    const std::uint32_t unicodeSuffix =
        unicodeOffset + 2 * static_cast<std::uint32_t>(unicodeTarget.size() + 1);
    PutU32(info, 0);  // size, filled in below
    PutU32(info, headerSize);
    PutU32(info, 0x1);  // volume ID and local base path
    PutU32(info, 0);    // volume ID offset (not read)
    PutU32(info, baseOffset);
    PutU32(info, 0);
    PutU32(info, suffixOffset);
    if (unicode) {
        PutU32(info, unicodeOffset);
        PutU32(info, unicodeSuffix);
    }
    info += target + '\0';
    info += '\0';  // empty common path suffix
    if (unicode) {
        for (char16_t u : unicodeTarget) PutU16(info, static_cast<std::uint16_t>(u));
        PutU16(info, 0);
        PutU16(info, 0);
    }
    for (int i = 0; i < 4; ++i) info[i] = static_cast<char>((info.size() >> (8 * i)) & 0xFF);
    link += info;
    PutU32(link, 0);  // the terminal block
    return link;
}

inline void WriteShellLink(const std::filesystem::path& at, const std::string& target) {
    std::ofstream(at, std::ios::binary) << ShellLinkBytes(target);
}

}  // namespace tabiro::testing
