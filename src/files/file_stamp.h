// What a window knows of the file it opened or last saved, so that saving over it can tell
// whether another program changed it in the meantime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tabiro::files {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // the file's modification time, since the epoch
    std::uint64_t hash = 0;       // of its bytes
    bool operator==(const FileStamp&) const = default;
};

// The stamp of `bytes`, just read from or written to `path` (its time as the file system gives it).
FileStamp StampOf(const std::filesystem::path& path, std::string_view bytes);

// The stamp of the file at `path` as it is now; nullopt when it is not there or cannot be read.
std::optional<FileStamp> StampOnDisk(const std::filesystem::path& path);

enum class DiskChange { None, Changed, Gone };

// Whether the file changed since it was `known`: its size or, size alike, its bytes differ. A new
// time over the same bytes (a file touched, or copied back) is no change; a coarse clock that
// keeps the time over new bytes of the same size does not hide one.
DiskChange CompareWithKnown(const FileStamp& known, const std::optional<FileStamp>& now);

}  // namespace tabiro::files
