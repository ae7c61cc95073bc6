#include "io/private_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace tabiro {

std::error_code CreatePrivateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return {};
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const std::error_code above = CreatePrivateFolders(parent)) return above;
    }
    // Another process may make it first: then it is there, which is all that is asked.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {errno, std::generic_category()};
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

}  // namespace tabiro
