#include "update/update_run.h"

#include <system_error>

#include "update/archive.h"
#include "update/server_layout.h"
#include "update/signature.h"
#include "update/version_check.h"

namespace tabiro {
namespace {

constexpr std::size_t kMaxSignatureBytes = 4096;

// Deletes the archive however the run ends.
class ArchiveGuard {
  public:
    explicit ArchiveGuard(std::filesystem::path archive) : archive_(std::move(archive)) {
        Remove();  // a file left by an earlier run must never pass for this download
    }
    ~ArchiveGuard() { Remove(); }
    ArchiveGuard(const ArchiveGuard&) = delete;
    ArchiveGuard& operator=(const ArchiveGuard&) = delete;

  private:
    void Remove() {
        std::error_code error;
        std::filesystem::remove(archive_, error);
    }
    std::filesystem::path archive_;
};

}  // namespace

std::string DefaultArchiveUrl(const std::string& serverHost) {
    const std::string base = ServerBaseAddress(serverHost);
    if (base.empty()) return {};
    return base + server::kDefaultArchiveFolder + server::kArchiveName;
}

UpdateResult RunUpdate(const UpdateRequest& request, const DownloadProgress& progress,
                       const StartProgramFunction& start) {
    const std::string url =
        request.archiveUrl.empty() ? DefaultArchiveUrl(request.serverHost) : request.archiveUrl;
    const std::filesystem::path archive = request.programFolder / server::kArchiveName;
    const ArchiveGuard guard(archive);
    switch (DownloadFile(archive, url, progress)) {
        case kAnswered:
            break;
        case kNoAnswer:
            return {UpdateOutcome::kNoAnswer, {}};
    }

    // The archive component is part of the program: there is no library to fetch or load.
    const std::string signature = HttpGetText(url + server::kSignatureSuffix, kMaxSignatureBytes,
                                              nullptr, server::kDownloadAgent);
    const SignatureCheck check = VerifyFile(
        archive, signature, {request.publicKey, server::kArchiveName, request.serverVersion});
    if (check != SignatureCheck::Good) {
        return {UpdateOutcome::kRefused, std::string(SignatureFailureReason(check))};
    }

    switch (ExtractArchive(archive, request.programFolder)) {
        case kUnsafeOrDamaged:
            // Refused before anything was written, like a failed signature.
            return {UpdateOutcome::kRefused,
                    "アーカイブに、フォルダーの外を指す名前やリンクなど、"
                    "展開できない項目があります。"};
        case kNoArchive:
        case kWriteFailed:
            return {UpdateOutcome::kUnpackFailed, {}};
        case kExtracted:
            break;
    }
    const std::filesystem::path updater = request.programFolder / server::kUpdaterName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(updater, error)) return {UpdateOutcome::kNoUpdater, {}};
    if (!start(updater, {request.serverVersion, request.serverVersion})) {
        return {UpdateOutcome::kUpdaterNotStarted, {}};
    }
    return {UpdateOutcome::kStarted, {}};
}

}  // namespace tabiro
