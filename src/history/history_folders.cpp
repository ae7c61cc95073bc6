#include "history/history_folders.h"

#include <sys/stat.h>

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
constexpr const char* kPositionFile = "Position";  // beside the states (edit_history.cpp)
constexpr int kMaxWindows = 64;

fs::path WindowFolder(const fs::path& root, int k) {
    return k == 1 ? root : root / ("Window" + std::to_string(k));
}

std::string FolderName(const fs::path& root, const fs::path& folder) {
    return folder == root ? std::string(".") : folder.filename().string();
}

long long NowNanoseconds() {
    return std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

long long ParseTime(std::string_view text) {
    long long at = 0;
    std::from_chars(text.data(), text.data() + text.size(), at);
    return at;
}

// The last-closed file: the folder's name, and on a second line when it closed (nanoseconds;
// none from an earlier version).
struct LastClose {
    std::string name;
    long long at = 0;
};
std::optional<LastClose> ReadLastClose(const fs::path& root) {
    const std::optional<std::string> file = ReadWholeFile(root / kLastClosedFile);
    if (!file) return std::nullopt;
    const std::size_t end = file->find('\n');
    if (end == std::string::npos) return LastClose{*file, 0};
    return LastClose{file->substr(0, end), ParseTime(std::string_view(*file).substr(end + 1))};
}

// The folder named in the last-closed file, if it names one this program makes.
std::optional<fs::path> LastClosedFolder(const fs::path& root) {
    const std::optional<LastClose> close = ReadLastClose(root);
    if (!close) return std::nullopt;
    const std::string* name = &close->name;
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
    return mark ? ParseTime(*mark) : 0;
}

long long ModifiedAt(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return 0;
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// When a crashed window's text last changed: its latest state or the position it stood at
// were written then, and never before its window started.
long long CrashedAt(const fs::path& folder) {
    const HistoryStore store(folder);
    return std::max({OpenedAt(folder), ModifiedAt(store.SnapshotPath(store.Run().last)),
                     ModifiedAt(folder / kPositionFile)});
}

// Folders whose window ended without closing (a running window's folder is among them too;
// its lock keeps it out).
std::vector<fs::path> CrashedFolders(const fs::path& root) {
    std::vector<fs::path> found;
    for (int k = 1; k <= kMaxWindows; ++k) {
        const fs::path folder = WindowFolder(root, k);
        if (MarkedOpen(folder) && HasStates(folder)) found.push_back(folder);
    }
    return found;
}

// The texts a start with Shift and Ctrl may restore, the newest first: the crashed windows'
// and the last close.
struct Kept {
    fs::path folder;
    long long at = 0;
    bool crashed = false;
};
std::vector<Kept> KeptNewestFirst(const fs::path& root) {
    std::vector<Kept> kept;
    for (fs::path& folder : CrashedFolders(root)) {
        const long long at = CrashedAt(folder);
        kept.push_back({std::move(folder), at, true});
    }
    // A folder from before the last close was named: the root, as one window used it.
    const std::optional<LastClose> close = ReadLastClose(root);
    const fs::path closed = LastClosedFolder(root).value_or(root);
    const auto same =
        std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.folder == closed; });
    if (same == kept.end()) kept.push_back({closed, close ? close->at : 0, false});
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.at > b.at; });
    return kept;
}

}  // namespace

std::optional<HeldFolder> TakeHistoryFolder(const fs::path& root, bool restore) {
    const std::optional<fs::path> lastClosed = LastClosedFolder(root);
    if (restore) {
        for (const Kept& kept : KeptNewestFirst(root)) {
            if (std::optional<FolderLock> lock = FolderLock::TryTake(kept.folder)) {
                return HeldFolder{kept.folder, std::move(*lock), true, kept.crashed};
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
            return HeldFolder{folder, std::move(*lock), false, false};
        }
    }
    return std::nullopt;
}

std::vector<HeldFolder> TakeOldCrashedFolders(const fs::path& root, int kept) {
    std::vector<Kept> crashes = KeptNewestFirst(root);
    std::erase_if(crashes, [](const Kept& k) { return !k.crashed; });
    const std::optional<fs::path> lastClosed = LastClosedFolder(root);
    std::vector<HeldFolder> held;
    for (std::size_t n = static_cast<std::size_t>(kept); n < crashes.size(); ++n) {
        if (crashes[n].folder == lastClosed) continue;
        if (std::optional<FolderLock> lock = FolderLock::TryTake(crashes[n].folder)) {
            held.push_back({crashes[n].folder, std::move(*lock), true, true});
        }
    }
    return held;
}

std::optional<HeldFolder> TakeLastClosedFolder(const fs::path& root) {
    const std::optional<fs::path> folder = LastClosedFolder(root);
    if (!folder) return std::nullopt;
    std::optional<FolderLock> lock = FolderLock::TryTake(*folder);
    if (!lock) return std::nullopt;
    return HeldFolder{*folder, std::move(*lock), true, MarkedOpen(*folder)};
}

WriteOutcome MarkFolderOpen(const fs::path& folder) {
    return WriteHistoryFile(folder / kOpenMark, std::to_string(NowNanoseconds()));
}

WriteOutcome MarkFolderClosed(const fs::path& root, const fs::path& folder) {
    const WriteOutcome named = WriteHistoryFile(
        root / kLastClosedFile, FolderName(root, folder) + "\n" + std::to_string(NowNanoseconds()));
    // Open until its close is named: a crash before leaves it kept as a crashed window's.
    if (!named.Ok()) return named;
    return UnmarkFolderOpen(folder);
}

WriteOutcome UnmarkFolderOpen(const fs::path& folder) {
    return RemoveHistoryFile(folder / kOpenMark);
}

}  // namespace tabiro
