#include "history/history_folders.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "history/history.h"
#include "history/history_files.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

constexpr const char* kOpenMark = "Open";
constexpr const char* kLastClosedFile = "LastClosed";
constexpr int kMaxWindows = 64;

fs::path WindowFolder(const fs::path& root, int k) {
    return k == 1 ? root : root / ("Window" + std::to_string(k));
}

std::string FolderName(const fs::path& root, const fs::path& folder) {
    return folder == root ? std::string(".") : folder.filename().string();
}

// The folder named in the last-closed file, if it names one this program makes.
std::optional<fs::path> LastClosedFolder(const fs::path& root) {
    const std::optional<std::string> name = ReadWholeFile(root / kLastClosedFile);
    if (!name) return std::nullopt;
    if (*name == ".") return root;
    if (name->starts_with("Window")) {
        int k = 0;
        const std::string_view digits = std::string_view(*name).substr(6);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (error == std::errc() && end == digits.data() + digits.size() && k >= 2 &&
            k <= kMaxWindows) {
            return WindowFolder(root, k);
        }
    }
    return std::nullopt;
}

bool HasStates(const fs::path& folder) { return HistoryStore(folder).Run().last > 0; }

bool MarkedOpen(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / kOpenMark, ec);
}

// When the folder's window started, as its mark says (nanoseconds). The mark's own time is too
// coarse for this: two windows started within a tick of the clock would tie.
long long OpenedAt(const fs::path& folder) {
    const std::optional<std::string> mark = ReadWholeFile(folder / kOpenMark);
    long long at = 0;
    if (mark) std::from_chars(mark->data(), mark->data() + mark->size(), at);
    return at;
}

// Folders whose window ended without closing, the latest first (a running window's folder is
// among them too; its lock keeps it out).
std::vector<fs::path> CrashedFolders(const fs::path& root) {
    std::vector<std::pair<long long, fs::path>> found;
    for (int k = 1; k <= kMaxWindows; ++k) {
        const fs::path folder = WindowFolder(root, k);
        if (!MarkedOpen(folder) || !HasStates(folder)) continue;
        found.emplace_back(OpenedAt(folder), folder);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> folders;
    for (auto& [time, folder] : found) folders.push_back(std::move(folder));
    return folders;
}

}  // namespace

std::optional<HeldFolder> TakeHistoryFolder(const fs::path& root, bool restore) {
    const std::optional<fs::path> lastClosed = LastClosedFolder(root);
    if (restore) {
        std::vector<fs::path> candidates = CrashedFolders(root);
        // A folder from before the last close was named: the root, as one window used it.
        candidates.push_back(lastClosed.value_or(root));
        for (const fs::path& folder : candidates) {
            if (std::optional<FolderLock> lock = FolderLock::TryTake(folder)) {
                return HeldFolder{folder, std::move(*lock), true};
            }
        }
    }
    for (int k = 1; k <= kMaxWindows; ++k) {
        const fs::path folder = WindowFolder(root, k);
        if (folder == lastClosed) continue;
        if (MarkedOpen(folder) && HasStates(folder)) continue;  // running, or kept after a crash
        if (std::optional<FolderLock> lock = FolderLock::TryTake(folder)) {
            // A window that crashed just before the lock was taken has marked it by now.
            if (MarkedOpen(folder) && HasStates(folder)) continue;
            return HeldFolder{folder, std::move(*lock), false};
        }
    }
    return std::nullopt;
}

std::optional<HeldFolder> TakeLastClosedFolder(const fs::path& root) {
    const std::optional<fs::path> folder = LastClosedFolder(root);
    if (!folder) return std::nullopt;
    std::optional<FolderLock> lock = FolderLock::TryTake(*folder);
    if (!lock) return std::nullopt;
    return HeldFolder{*folder, std::move(*lock), true};
}

WriteOutcome MarkFolderOpen(const fs::path& folder) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return WriteHistoryFile(folder / kOpenMark,
                            std::to_string(std::chrono::nanoseconds(now).count()));
}

WriteOutcome MarkFolderClosed(const fs::path& root, const fs::path& folder) {
    const WriteOutcome named = WriteHistoryFile(root / kLastClosedFile, FolderName(root, folder));
    // Open until its close is named: a crash before leaves it kept as a crashed window's.
    if (!named.Ok()) return named;
    return UnmarkFolderOpen(folder);
}

WriteOutcome UnmarkFolderOpen(const fs::path& folder) {
    return RemoveHistoryFile(folder / kOpenMark);
}

}  // namespace tabiro
