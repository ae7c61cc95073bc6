// Unpacks an LHA archive into a folder, refusing any entry that could write outside it.
#pragma once

#include <filesystem>

namespace tabiro {

enum ExtractResult : int {
    kExtracted = 0,
    kNoArchive = -1,
    kUnsafeOrDamaged = 1,  // checked before anything is written: nothing was unpacked
    kWriteFailed = 2,
};

// Every entry is checked first (its name, its type, its data against the stored checksum); one
// entry with an absolute path, a ".." component, an empty name, a link or a device fails the whole
// archive. Files are then written as regular files with mode 0644, or 0755 when the archive marks
// them executable, replacing what stands at their name without following it.
int ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& destination);

}  // namespace tabiro
