// Fetches a file of the update into a folder, reporting progress as it goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "update/http_client.h"

namespace tabiro {

struct DownloadProgress {
    std::function<void(std::uint64_t maximum)> begin;  // 0 when the server gave no length
    std::function<void(std::uint64_t bytes)> advance;
    std::function<void()> end;
    std::function<void()> fileError;  // the target could not be opened or written
};

enum class DownloadResult {
    // The server answered (whatever its status) and its body was stored at the target (after a
    // file error too: the stored file is then incomplete).
    kAnswered,
    kNoAnswer,
};
using enum DownloadResult;

// The body is cut off beyond the download limit. `stop`, once set, ends the download as
// unanswered; `details` gets the transfer's outcome.
DownloadResult DownloadFile(const std::filesystem::path& target, const std::string& url,
                            const DownloadProgress& progress,
                            const std::atomic<bool>* stop = nullptr,
                            http::Outcome* details = nullptr);

}  // namespace tabiro
