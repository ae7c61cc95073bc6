#include "files/saving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace tabiro::files {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The process's umask, read without changing it (umask() would, for a moment, under the
// window's other threads); the usual 022 where the system does not tell.
mode_t CurrentUmask() {
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

}  // namespace

WriteOutcome SaveFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::canonical(path, ec);
        if (ec) return {ec};
    }
    // The permission bits of the file it replaces; a new file gets what open() gives.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;

    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return {LastError()};
    const mode_t mode = exists ? old.st_mode & 07777 : 0666 & ~CurrentUmask();
    WriteOutcome outcome;
    if (::fchmod(fd, mode) != 0) outcome = {LastError()};
    if (outcome.Ok()) outcome = WriteAll(fd, bytes);
    if (outcome.Ok() && ::fsync(fd) != 0) outcome = {LastError()};
    if (::close(fd) != 0 && outcome.Ok()) outcome = {LastError()};
    if (outcome.Ok() && std::rename(pattern.c_str(), target.c_str()) != 0) outcome = {LastError()};
    if (!outcome.Ok()) ::unlink(pattern.c_str());
    return outcome;
}

}  // namespace tabiro::files
