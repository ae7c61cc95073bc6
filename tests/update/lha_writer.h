// Writes small LHA archives (level-2 headers, stored data) for the extraction tests, including
// entries no honest archive should hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabiro::testing {

struct LhaEntry {
    std::string folder;  // "a/b/" (stored as the directory header); may hold ".." or start with "/"
    std::string name;    // the file's name (none for a folder entry)
    std::string data;
    std::uint16_t mode = 0100644;  // Unix type and permission bits
    std::string linkTarget;        // a symbolic link when not empty
};

std::string MakeLhaArchive(const std::vector<LhaEntry>& entries);

// The CRC-16 the format uses for the data.
std::uint16_t LhaCrc16(const std::string& bytes);

}  // namespace tabiro::testing
