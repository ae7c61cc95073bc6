// The update after the user said Yes: download the archive, check its signature, unpack it into
// the program folder and start the updater. Window-free: the window shows the progress and what
// the outcome says.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "update/download.h"

namespace tabiro {

enum class UpdateOutcome {
    kNoAnswer,           // no answer for the archive: `reason` says from where
    kCancelled,          // the user stopped it: nothing to say
    kDownloadFailed,     // an answer, but no archive: `reason` says what came instead
    kRefused,            // the signature, the archive's names or its version failed: `reason`
    kUnpackFailed,       // checked and refused nothing, but could not be written: nothing was
    kNoUpdater,          // unpacked, without the updater in it
    kUpdaterNotStarted,  // the updater is there but could not be started
    kStarted,            // the updater runs: the program closes
};

struct UpdateResult {
    UpdateOutcome outcome;
    std::string reason;  // UTF-8, for kNoAnswer, kDownloadFailed and kRefused
};

struct UpdateRequest {
    std::filesystem::path programFolder;
    std::string archiveUrl;  // from the version file; empty: the server's default place
    std::string serverHost;
    std::string publicKey;      // minisign, base64
    std::string serverVersion;  // line 1 of the version file, also the updater's arguments
    float programVersion = 0;   // a server version not above it is refused
    const std::atomic<bool>* stop = nullptr;  // set, the download ends as cancelled
};

// Starts a program without waiting; false when it could not be started.
using StartProgramFunction =
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)>;

// The archive is deleted in every case; it is unpacked only when its signature holds.
UpdateResult RunUpdate(const UpdateRequest& request, const DownloadProgress& progress,
                       const StartProgramFunction& start);

// The archive's address when the version file named none.
std::string DefaultArchiveUrl(const std::string& serverHost);

}  // namespace tabiro
