// Archives of any bytes unpacked into a scratch folder: nothing may crash, and whatever is
// unpacked stays inside the folder as regular files and folders.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "update/archive.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id in the folder name keeps parallel fuzzing processes from sharing one scratch
    // folder.
    static const fs::path root =
        fs::temp_directory_path() / ("tabiro-fuzz-archive-" + std::to_string(::getpid()));
    const fs::path destination = root / "program";
    const fs::path archive = root / "TbrDL.lzh";
    fs::remove_all(root);
    fs::create_directories(destination);
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const tabiro::ExtractResult result = tabiro::ExtractArchive(archive, destination);
    // symlink_status reports a link as a link rather than as its target, so an unpacked symlink
    // counts as neither a file nor a folder and aborts.
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const fs::file_status status = fs::symlink_status(item.path());
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) std::abort();
        // The trailing slash keeps a sibling whose name merely starts the same way, such as
        // "program2", from passing as inside destination.
        if (item.path() != archive && item.path() != destination &&
            !item.path().string().starts_with(destination.string() + "/")) {
            std::abort();
        }
    }
    // A result reporting an unsafe or damaged archive must leave nothing behind in destination.
    if (result == tabiro::kUnsafeOrDamaged && !fs::is_empty(destination)) std::abort();
    return 0;
}
