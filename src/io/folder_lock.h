// A folder held by one running program at a time: an advisory lock on a file inside it, which
// the system lets go of when the holder ends, however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tabiro {

class FolderLock {
  public:
    // The lock on `folder` (created when missing), or nullopt when another process holds it or
    // the folder cannot be used.
    static std::optional<FolderLock> TryTake(const std::filesystem::path& folder);
    // The lock on `folder` (created when missing), waited for while another holds it (a process,
    // or another lock of this one) for at most `patience`; nullopt with the reason otherwise.
    static std::optional<FolderLock> Wait(const std::filesystem::path& folder,
                                          std::chrono::milliseconds patience, std::error_code& why);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tabiro
