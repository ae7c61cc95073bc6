// The server's version file and the comparison with the program's own version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

// The digits of the line, and each "." after the first kept byte, read as a decimal number in
// single precision; nullopt when that is no number ("v1.03" gives 1.03).
std::optional<float> ServerVersionValue(std::string_view line);

// A longer body is no version file.
inline constexpr std::size_t kMaxVersionFileBytes = 200;

struct VersionFile {
    std::string serverVersionText;          // line 1 as received
    std::optional<std::string> archiveUrl;  // line 2, when a CR LF follows it
    bool newer = false;                     // line 1 names a version above the program's
};

// Reads a body of the version file. A body over 200 bytes counts as empty; a line 1 longer
// than 6 bytes counts as version 0.
VersionFile ReadVersionFile(std::string_view body, float programVersion);

}  // namespace tabiro
