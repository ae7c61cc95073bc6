#include "update/update_run.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "update/archive.h"
#include "update/server_layout.h"
#include "update/signature.h"
#include "update/staged_files.h"
#include "update/version_check.h"
#include "update/version_file.h"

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

namespace {

std::string VersionText(float version) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(version));
    return text;
}

// What the download brought instead of an archive, for the message; nullopt when it brought one.
std::optional<UpdateResult> DownloadFailure(const http::Outcome& got, const std::string& url,
                                            const std::atomic<bool>* stop) {
    if (stop != nullptr && stop->load()) return UpdateResult{UpdateOutcome::kCancelled, {}};
    if (!got.answered) {
        return UpdateResult{
            UpdateOutcome::kNoAnswer,
            "更新ファイルの取得先 " + url + " から応答がありませんでした（" + got.failure + "）。"};
    }
    if (!got.redirect.empty()) {
        return UpdateResult{UpdateOutcome::kDownloadFailed,
                            "更新ファイルの取得先から " + got.redirect +
                                " へ転送されました。http と https のほかは取得しません。"};
    }
    if (got.status != 200) {
        return UpdateResult{UpdateOutcome::kDownloadFailed,
                            "サーバーは更新ファイル " + url + " の要求に、ファイルではなく " +
                                std::to_string(got.status) + " の答えを返しました。"};
    }
    if (!got.complete) {
        return UpdateResult{
            UpdateOutcome::kDownloadFailed,
            "更新ファイルを最後まで受け取れませんでした（" + got.failure + "）。ダウンロードは " +
                std::to_string(http::CurrentLimits().downloadSeconds) + " 秒で打ち切ります。"};
    }
    return std::nullopt;
}

// The archive is unpacked into a folder of its own beside the program's files, and its files
// are moved into place only when every one was written.
struct Scratch {
    explicit Scratch(const std::filesystem::path& programFolder)
        : unpacked(programFolder / ".tabiro-update"), replaced(programFolder / ".tabiro-replaced") {
        Clear();
    }
    ~Scratch() { Clear(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void Clear() const {
        std::error_code error;
        std::filesystem::remove_all(unpacked, error);
        std::filesystem::remove_all(replaced, error);
    }
    std::filesystem::path unpacked;
    std::filesystem::path replaced;
};

}  // namespace

UpdateResult RunUpdate(const UpdateRequest& request, const DownloadProgress& progress,
                       const StartProgramFunction& start) {
    // The version the question was about is checked again: a signed older archive is refused.
    if (!ReadVersionFile(request.serverVersion, request.programVersion).newer) {
        return {UpdateOutcome::kRefused, "提供されたバージョン " + request.serverVersion +
                                             " は、このプログラムのバージョン " +
                                             VersionText(request.programVersion) +
                                             " より新しくありません。"};
    }
    const std::string url =
        request.archiveUrl.empty() ? DefaultArchiveUrl(request.serverHost) : request.archiveUrl;
    const std::filesystem::path archive = request.programFolder / server::kArchiveName;
    const ArchiveGuard guard(archive);
    http::Outcome got;
    DownloadFile(archive, url, progress, request.stop, &got);
    if (std::optional<UpdateResult> failure = DownloadFailure(got, url, request.stop)) {
        return std::move(*failure);
    }

    // The archive component is part of the program: there is no library to fetch or load.
    const std::string signature = HttpGetText(url + server::kSignatureSuffix, kMaxSignatureBytes,
                                              nullptr, server::kDownloadAgent);
    const SignatureCheck check = VerifyFile(
        archive, signature, {request.publicKey, server::kArchiveName, request.serverVersion});
    if (check != SignatureCheck::Good) {
        return {UpdateOutcome::kRefused, std::string(SignatureFailureReason(check))};
    }

    std::error_code error;
    const Scratch scratch(request.programFolder);
    if (!std::filesystem::create_directory(scratch.unpacked, error)) {
        return {UpdateOutcome::kUnpackFailed, {}};
    }
    switch (ExtractArchive(archive, scratch.unpacked)) {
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
    // Only an updater this archive holds is started, never one that stood in the folder.
    const bool hasUpdater =
        std::filesystem::is_regular_file(scratch.unpacked / server::kUpdaterName, error);
    if (!MoveIntoPlace(scratch.unpacked, request.programFolder, scratch.replaced)) {
        return {UpdateOutcome::kUnpackFailed, {}};
    }
    if (!hasUpdater) return {UpdateOutcome::kNoUpdater, {}};
    const std::filesystem::path updater = request.programFolder / server::kUpdaterName;
    if (!start(updater, {request.serverVersion, request.serverVersion})) {
        return {UpdateOutcome::kUpdaterNotStarted, {}};
    }
    return {UpdateOutcome::kStarted, {}};
}

}  // namespace tabiro
