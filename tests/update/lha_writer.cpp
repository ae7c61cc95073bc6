#include "lha_writer.h"

namespace tabiro::testing {
namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An extended header: its type and data, then the size of the next one is appended later.
void PutExtension(std::string& out, char type, const std::string& data) {
    PutLe(out, static_cast<std::uint32_t>(1 + data.size() + 2), 2);  // this one's size
    out.push_back(type);
    out += data;
}

}  // namespace

std::uint16_t LhaCrc16(const std::string& bytes) {
    std::uint16_t crc = 0;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

std::string MakeLhaArchive(const std::vector<LhaEntry>& entries) {
    std::string archive;
    for (const LhaEntry& entry : entries) {
        const bool folderOnly = (entry.mode & 0170000) == 040000;
        const bool link = !entry.linkTarget.empty();
        const std::string& data = (folderOnly || link) ? std::string() : entry.data;

        // Extended headers, each preceded by its size; the fixed part holds the first size.
        std::string extensions;
        if (!folderOnly) {
            PutExtension(extensions, 0x01, link ? entry.name + "|" + entry.linkTarget : entry.name);
        }
        if (!entry.folder.empty()) {
            std::string folder = entry.folder;
            for (char& c : folder) c = c == '/' ? '\xFF' : c;
            PutExtension(extensions, 0x02, folder);
        }
        std::string mode;
        PutLe(mode, entry.mode, 2);
        PutExtension(extensions, 0x50, mode);
        PutLe(extensions, 0, 2);  // no further extension

        std::string header;
        header += (folderOnly || link) ? "-lhd-" : "-lh0-";
        PutLe(header, static_cast<std::uint32_t>(data.size()), 4);
        PutLe(header, static_cast<std::uint32_t>(data.size()), 4);
        PutLe(header, 1700000000u, 4);  // modification time
        header.push_back(0x20);
        header.push_back(2);  // header level
        PutLe(header, LhaCrc16(data), 2);
        header.push_back('U');
        // The fixed part ends with the size of the first extension, which `extensions` begins
        // with; the total size counts the two size bytes in front as well.
        const std::uint32_t total =
            static_cast<std::uint32_t>(2 + header.size() + extensions.size());
        PutLe(archive, total, 2);
        archive += header + extensions + data;
    }
    archive.push_back('\0');
    return archive;
}

}  // namespace tabiro::testing
