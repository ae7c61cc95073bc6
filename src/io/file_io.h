// Whole-file reads and writes of raw bytes. Files that outlive the program are written to a
// temporary file in the same folder and renamed over the old one, so a crash or a full disk
// never leaves half a file where a good one stood.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes all the bytes to the descriptor (again after an interruption); false on an error.
bool WriteAll(int fd, std::string_view bytes);

// False when anything failed; the file at `path` is then as it was before.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tabiro
