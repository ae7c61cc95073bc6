#include "app/history.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tabiro {

fs::path HistoryStore::SnapshotPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".txt");
}

bool HistoryStore::SnapshotExists(int n) const {
    std::error_code ec;
    return fs::exists(SnapshotPath(n), ec);
}

bool HistoryStore::WriteSnapshot(int n, std::string_view text) const {
    if (!WriteFileAtomically(SnapshotPath(n), text).Ok()) return false;
    std::error_code ec;
    int k = n + 1;
    for (; SnapshotExists(k); ++k) fs::remove(SnapshotPath(k), ec);
    if (SnapshotExists(k + 1)) fs::remove(SnapshotPath(k + 1), ec);
    return true;
}

std::optional<std::string> HistoryStore::LoadSnapshot(int n) const {
    return ReadWholeFile(SnapshotPath(n));
}

int HistoryStore::RestorablePosition() const {
    int k = 0;
    while (SnapshotExists(k + 1)) ++k;
    return k;
}

fs::path BackupRotation::GenerationPath(int g) const {
    return folder_ / ("Preservation" + std::to_string(g) + ".txt");
}

WriteOutcome BackupRotation::Save(std::string_view text) const {
    if (text.empty()) return {};
    std::error_code ec;
    fs::remove(GenerationPath(kGenerations - 1), ec);
    for (int g = kGenerations - 2; g >= 0; --g) {
        // A rename onto a name that is still there would destroy that file: leave both.
        if (fs::exists(GenerationPath(g), ec) && !fs::exists(GenerationPath(g + 1), ec)) {
            fs::rename(GenerationPath(g), GenerationPath(g + 1), ec);
        }
    }
    return WriteFileAtomically(GenerationPath(0), text);
}

}  // namespace tabiro
