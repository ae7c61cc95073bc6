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

void HistoryStore::WriteSnapshot(int n, std::string_view text) const {
    (void)WriteFileAtomically(SnapshotPath(n), text);
    std::error_code ec;
    int k = n + 1;
    for (; SnapshotExists(k); ++k) fs::remove(SnapshotPath(k), ec);
    if (SnapshotExists(k + 1)) fs::remove(SnapshotPath(k + 1), ec);
}

std::optional<std::string> HistoryStore::LoadSnapshot(int n) const {
    return ReadWholeFile(SnapshotPath(n));
}

int HistoryStore::CountHistoryFiles() const {
    std::error_code ec;
    int count = 0;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().filename().string().ends_with(".txt")) {
            ++count;
        }
    }
    return count;
}

int HistoryStore::RestorablePosition() const {
    int k = 0;
    while (SnapshotExists(k + 1)) ++k;
    return k;
}

HistoryStep UndoStep(const HistoryStore& store, int position) {
    const int m = position - 1;
    if (m <= 0) return {0, std::string(), true, false};
    if (auto text = store.LoadSnapshot(m)) return {m, std::move(text)};
    return {position, std::nullopt};
}

HistoryStep RedoStep(const HistoryStore& store, int position) {
    const int m = position + 1;
    if (auto text = store.LoadSnapshot(m)) return {m, std::move(text)};
    return {position, std::nullopt, false, true};
}

HistoryButtonStates HistoryButtons(int position, int fileCount) {
    return {position > 1 || (position == 1 && fileCount > 0), position < fileCount};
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
