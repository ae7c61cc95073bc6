// A folder held by one running program at a time: an advisory lock on a file inside it, which
// the system lets go of when the holder ends, however it ends.
#pragma once

#include <filesystem>
#include <optional>

namespace tabiro {

class FolderLock {
  public:
    // The lock on `folder` (created when missing), or nullopt when another process holds it or
    // the folder cannot be used.
    static std::optional<FolderLock> TryTake(const std::filesystem::path& folder);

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
