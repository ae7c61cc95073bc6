// Whole-file reads and writes of raw bytes. Files that outlive the program are written to a
// temporary file in the same folder and renamed over the old one, so a crash or a full disk
// never leaves half a file where a good one stood.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tabiro {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// What a write did: nothing to report, or the system's reason it failed.
struct [[nodiscard]] WriteOutcome {
    std::error_code error;
    bool Ok() const { return !error; }
};

// Writes all the bytes to the descriptor (again after an interruption). A write that takes
// nothing fails as an input/output error instead of being tried forever.
WriteOutcome WriteAll(int fd, std::string_view bytes);

// On failure the file at `path` is as it was before.
WriteOutcome WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tabiro
