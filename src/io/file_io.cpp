/*
 * Reads and writes raw whole files for the files the program keeps. WriteFileAtomically writes
 * through WriteAll into a temporary named after the process, flushes it, renames it over the
 * target and then flushes the folder through SyncFolder. RemoveLeftTemporaries later reads the
 * process number back out of such names with TemporaryOwner, to clear those a dead process left.
 * Failures come back as a std::error_code taken from errno right after the failing call.
 */
#include "io/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <system_error>

namespace tabiro {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Folders, devices and missing paths are refused before opening.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is only a hint for reserve; the loop reads to the end of the file, whatever its
    // size is by then.
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // An interrupted read is retried rather than ending the file early.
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
// This must be called straight after the failing call, before anything else can change errno.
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

void TreatFileSizeLimitAsFullDisk() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

constexpr std::string_view kTemporaryMark = ".tmp.";

// The process that made a temporary "<name>.tmp.<pid>.XXXXXX"; 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    // A mark at 0 leaves no file name in front of it.
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const std::size_t dot = rest.find('.');
    // For example, "notes.txt.tmp.1234.aB3xYz" gives rest "1234.aB3xYz", a dot at 4 and exactly
    // six characters after it, so the owner is 1234.
    if (dot == std::string_view::npos || rest.size() - dot - 1 != 6) return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
    // Every byte before the dot must be a digit, so "12a4" yields 0.
    if (ec != std::errc() || end != rest.data() + dot || pid <= 0) return 0;
    return pid;
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code error;
    if (::fsync(fd) != 0) error = LastError();
    ::close(fd);
    return error;
}

}  // namespace

std::error_code OwnedByAnotherUserError() {
    class Category : public std::error_category {
      public:
        const char* name() const noexcept override { return "tabiro.owner"; }
        std::string message(int) const override { return "the file belongs to another user"; }
    };
    static const Category category;
    // The value is 1 because an error_code of 0 counts as no error. The static category keeps a
    // single identity for comparisons.
    return {1, category};
}

WriteOutcome WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    struct stat entry {};
    // lstat looks at a symbolic link itself, so a link another user owns is left alone too; a
    // missing file passes this check.
    if (::lstat(path.c_str(), &entry) == 0 && entry.st_uid != ::geteuid()) {
        return {OwnedByAnotherUserError()};
    }
    std::filesystem::path folder = path.parent_path();
    // A bare file name lives in the working folder, which is then the folder synced.
    if (folder.empty()) folder = ".";
    std::string temp = path.string();
    temp.append(kTemporaryMark).append(std::to_string(::getpid())).append(".XXXXXX");
    // mkostemp writes the chosen name over the X's in `temp`, so `temp` then names the file that
    // is renamed or removed below.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return {LastError()};
    WriteOutcome outcome;
    struct stat old {};
    // stat follows links to the file whose mode is kept. A new file stays 0600, and fchmod is
    // skipped.
    if (::stat(path.c_str(), &old) == 0 && (old.st_mode & 07777) != 0600 &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        outcome = {LastError()};
    }
    if (outcome.Ok()) outcome = WriteAll(fd, bytes);
    if (outcome.Ok() && ::fsync(fd) != 0) outcome = {LastError()};
    // The descriptor is closed on every path, but its error counts only when nothing failed
    // before.
    if (::close(fd) != 0 && outcome.Ok()) outcome = {LastError()};
    if (outcome.Ok() && std::rename(temp.c_str(), path.c_str()) != 0) outcome = {LastError()};
    // Whatever failed, the temporary is removed and `path` was never touched.
    if (!outcome.Ok()) {
        ::unlink(temp.c_str());
        return outcome;
    }
    // The rename reaches the disk with the folder; until then a crash may still show the old
    // file, never a damaged one.
    return {SyncFolder(folder)};
}

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string());
        // The process's own temporaries may belong to writes still in progress.
        if (owner == 0 || owner == ::getpid()) continue;
        // kill with signal 0 only asks whether the process exists. EPERM means it exists under
        // another user, so only ESRCH lets the file go.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // running (or not ours to ask)
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace tabiro
