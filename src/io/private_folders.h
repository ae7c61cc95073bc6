// The folders the program keeps its own files in (history, backups, settings) hold a user's
// mail: whatever of them is missing is made for the owner alone (0700).
#pragma once

#include <filesystem>
#include <system_error>

namespace tabiro {

// Makes `folder` and every missing folder above it with mode 0700; folders already there keep
// their mode. Nothing to report, or why it could not be made.
std::error_code CreatePrivateFolders(const std::filesystem::path& folder);

}  // namespace tabiro
