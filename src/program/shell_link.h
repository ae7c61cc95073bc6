// Windows shell links (".lnk" files): the local target path they record, read from the link's
// header, its target ID list (skipped) and its link info with the local base path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro {

// The target path recorded in a shell link's bytes (UTF-8), or nullopt when they are no link
// or record no local path. The base path is followed by the common path suffix, if any.
std::optional<std::string> ShellLinkTarget(std::string_view bytes);

// Follows a dropped path through shell links until it names no ".lnk" file; nullopt when a link
// cannot be read or the links loop. Folders and other files come back as they are.
std::optional<std::filesystem::path> ResolveDroppedPath(const std::filesystem::path& path);

}  // namespace tabiro
