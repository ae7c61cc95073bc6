/*
 * Keeps undo snapshots as numbered files in one folder and rotates ten backup generations. A
 * snapshot may have a .chars file of foreign characters, tied to it by a fingerprint of its bytes.
 * WriteSnapshot writes the .chars file before the snapshot, then prunes the snapshots after it.
 * LoadSnapshot applies the .chars file only when its fingerprint matches the loaded bytes.
 */
#include "app/history.h"

#include <cstdint>
#include <system_error>

#include "text/sjis.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Ties the characters file to the one text it was written for: a file left from another text
// (a crash between the two writes) is not applied.
std::string Fingerprint(std::string_view bytes) {
    // The byte count, a space, then a 64-bit FNV-1a hash of the bytes.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return std::to_string(bytes.size()) + " " + std::to_string(hash);
}

}  // namespace

fs::path HistoryStore::SnapshotPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".txt");
}

bool HistoryStore::SnapshotExists(int n) const {
    std::error_code ec;
    return fs::exists(SnapshotPath(n), ec);
}

fs::path HistoryStore::CharsPath(int n) const {
    return folder_ / ("Un" + std::to_string(n) + ".chars");
}

void HistoryStore::RemoveSnapshot(int n) const {
    std::error_code ec;
    fs::remove(SnapshotPath(n), ec);
    fs::remove(CharsPath(n), ec);
}

bool HistoryStore::WriteSnapshot(int n, std::string_view text,
                                 const cp932::ForeignChars& foreign) const {
    std::error_code ec;
    if (!foreign.empty()) {
        // The .chars file is written first. If the snapshot write then fails, its fingerprint
        // matches the new text and not the old snapshot, so LoadSnapshot ignores it.
        const std::string chars = Fingerprint(text) + "\r\n" + foreign.Serialize() + "\r\n";
        if (!WriteFileAtomically(CharsPath(n), chars).Ok()) return false;
    }
    if (!WriteFileAtomically(SnapshotPath(n), text).Ok()) return false;
    // A text without foreign characters must not keep an old .chars file.
    if (foreign.empty()) fs::remove(CharsPath(n), ec);
    int k = n + 1;
    // Removes the run after n up to the first gap, and one more past the gap. For example, with 1
    // to 5 and 7 present, writing 3 removes 4 and 5, stops at 6, then removes 7.
    for (; SnapshotExists(k); ++k) RemoveSnapshot(k);
    if (SnapshotExists(k + 1)) RemoveSnapshot(k + 1);
    return true;
}

std::optional<Snapshot> HistoryStore::LoadSnapshot(int n) const {
    std::optional<std::string> bytes = ReadWholeFile(SnapshotPath(n));
    if (!bytes) return std::nullopt;
    Snapshot snapshot{std::move(*bytes), {}};
    if (const std::optional<std::string> chars = ReadWholeFile(CharsPath(n))) {
        std::string_view rest = *chars;
        const std::string_view fingerprint = CutToken(kCrLf, rest);
        // A missing, mismatched or unparsable .chars file leaves foreign empty, and the snapshot
        // bytes are still returned.
        if (fingerprint == Fingerprint(snapshot.bytes)) {
            if (auto table = cp932::ForeignChars::Parse(CutToken(kCrLf, rest))) {
                snapshot.foreign = std::move(*table);
            }
        }
    }
    return snapshot;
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
    // Dropping the oldest first frees the slot that generation 8 renames into.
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
