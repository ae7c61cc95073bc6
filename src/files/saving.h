// Saving a user's file: the new content replaces the old at once or not at all, and the file
// keeps its permissions.
#pragma once

#include <filesystem>
#include <string_view>

#include "io/file_io.h"

namespace tabiro::files {

// Writes a hidden temporary file beside the target (the target of a symbolic link), gives it the
// old file's permission bits (a new file: 0666 less the umask, as any program makes one), syncs
// it and renames it over the target. On failure the old file is as it was.
WriteOutcome SaveFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tabiro::files
