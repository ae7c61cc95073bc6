/*
 * Builds a FileStamp from a file's bytes and its stat time, and compares a known stamp with one
 * taken now. The comparison looks only at size and hash, never at the time.
 */
#include "files/file_stamp.h"

#include <sys/stat.h>

#include "io/file_io.h"

namespace tabiro::files {
namespace {

// FNV-1a: enough to tell another program's bytes from ours, which nobody forges.
std::uint64_t HashOf(std::string_view bytes) {
    // These are the 64-bit FNV offset basis and prime; each byte is XORed in before the multiply.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

FileStamp StampOf(const std::filesystem::path& path, std::string_view bytes) {
    FileStamp stamp{bytes.size(), 0, HashOf(bytes)};
    struct stat status {};
    // When stat fails, the time stays 0, while size and hash still come from the bytes given.
    if (::stat(path.c_str(), &status) == 0) {
        stamp.modifiedNs =
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    }
    return stamp;
}

std::optional<FileStamp> StampOnDisk(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return StampOf(path, *bytes);
}

DiskChange CompareWithKnown(const FileStamp& known, const std::optional<FileStamp>& now) {
    if (!now) return DiskChange::Gone;
    if (now->size != known.size || now->hash != known.hash) return DiskChange::Changed;
    return DiskChange::None;
}

}  // namespace tabiro::files
