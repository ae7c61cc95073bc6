/*
 * Locks a folder with an exclusive flock on a file named "lock" inside it, made 0600 when missing.
 * TryTake tries once; Wait retries every 5 ms until its patience runs out. The FolderLock owns the
 * descriptor, and moving it leaves the source at -1. Closing the descriptor, by destructor or
 * assignment, releases the lock, while the lock file stays on disk.
 */
#include "io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "io/private_folders.h"

namespace tabiro {

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder) {
    // A nonzero error code means the folder could not be made.
    if (CreatePrivateFolders(folder)) return std::nullopt;
    const int fd = ::open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    // With LOCK_NB the call fails at once instead of blocking while another descriptor holds the
    // lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

std::optional<FolderLock> FolderLock::Wait(const std::filesystem::path& folder,
                                           std::chrono::milliseconds patience,
                                           std::error_code& why) {
    why = CreatePrivateFolders(folder);
    if (why) return std::nullopt;
    const int fd = ::open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = {errno, std::generic_category()};
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // flock locks belong to the open descriptor, so a second lock taken within this process
    // conflicts too. A patience of 0 gives one attempt and then the busy error.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = {errno, std::generic_category()};
            ::close(fd);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            why = std::make_error_code(std::errc::device_or_resource_busy);
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock this object held is released before it takes over the other's.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tabiro
