// Unpacks an LHA archive into a folder, refusing any entry that could write outside it.
#pragma once

#include <filesystem>

namespace tabiro {

enum class ExtractResult {
    kExtracted,
    kNoArchive,
    kUnsafeOrDamaged,  // checked before anything is written: nothing was unpacked
    kWriteFailed,
};
using enum ExtractResult;

// Every entry is checked first (its name, its type, its data against the stored checksum); one
// entry with an absolute path, a ".." component, an empty name, a link or a device fails the whole
// archive. Files are then written as regular files with mode 0644, or 0755 when the archive marks
// them executable, replacing what stands at their name without following it.
ExtractResult ExtractArchive(const std::filesystem::path& archive,
                             const std::filesystem::path& destination);

}  // namespace tabiro
