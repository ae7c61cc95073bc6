#include "io/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace tabiro {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;  // a read error: nothing of the file counts
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }
}  // namespace

WriteOutcome WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return {LastError()};
        if (written == 0) return {std::make_error_code(std::errc::io_error)};
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

WriteOutcome WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {LastError()};
    WriteOutcome outcome = WriteAll(fd, bytes);
    if (::fsync(fd) != 0 && outcome.Ok()) outcome = {LastError()};
    if (::close(fd) != 0 && outcome.Ok()) outcome = {LastError()};
    if (outcome.Ok() && std::rename(temp.c_str(), path.c_str()) != 0) outcome = {LastError()};
    if (!outcome.Ok()) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    }
    return outcome;
}

}  // namespace tabiro
