/*
 * Streams an HTTP body into a file. The length callback of http::Get opens the target, and each
 * chunk is then appended until the byte limit, a write error or the transfer's end, with progress
 * callbacks around it.
 */
#include "update/download.h"

#include <fcntl.h>
#include <unistd.h>

#include "io/file_io.h"
#include "update/http_client.h"
#include "update/server_layout.h"

namespace tabiro {
namespace {

// Makes the target's folder, removes what stands at the target and opens it anew.
int OpenTarget(const std::filesystem::path& target) {
    std::error_code error;
    // Errors are ignored here; a missing folder shows up as the open failing.
    std::filesystem::create_directories(target.parent_path(), error);
    ::unlink(target.c_str());
    // Unlinking first and opening with O_EXCL and O_NOFOLLOW makes a new file; if anything
    // reappears at the name, the open fails rather than writing through it.
    return ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                  0644);
}

}  // namespace

DownloadResult DownloadFile(const std::filesystem::path& target, const std::string& url,
                            const DownloadProgress& progress, const std::atomic<bool>* stop,
                            http::Outcome* details) {
    const std::uint64_t limit = http::CurrentLimits().maxDownloadBytes;
    int fd = -1;
    bool opened = false;
    bool fileError = false;
    std::uint64_t received = 0;
    const auto openTarget = [&](std::optional<std::uint64_t> length) {
        if (progress.begin) progress.begin(length.value_or(0));
        opened = true;
        fd = OpenTarget(target);
        fileError = fd < 0;
    };
    const auto writeChunk = [&](std::string_view chunk) {
        if (fileError) return false;
        // Counted here: a server that keeps sending is cut off at the limit.
        chunk = chunk.substr(0, limit - received);
        received += chunk.size();
        if (!WriteAll(fd, chunk).Ok()) {
            fileError = true;
            return false;
        }
        if (progress.advance) progress.advance(chunk.size());
        // With 10 bytes left below the limit and a 100-byte chunk, 10 are written and received
        // reaches the limit. The false return then ends the transfer, so limit - received never
        // wraps.
        return received < limit;
    };
    const http::Outcome outcome =
        http::Get({url, server::kDownloadAgent, stop}, {openTarget, writeChunk});
    if (fd >= 0) ::close(fd);
    if (opened && progress.end) progress.end();
    if (fileError && progress.fileError) progress.fileError();
    if (details != nullptr) *details = outcome;
    return outcome.answered ? kAnswered : kNoAnswer;
}

}  // namespace tabiro
