// The files of the history: numbered snapshots "Un<n>.txt" that undo and redo step through
// (EditHistory keeps the position), and the ten "Preservation<g>.txt" backup generations.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_io.h"
#include "text/foreign_chars.h"

namespace tabiro {

// A text as a snapshot holds it: its bytes, and the characters the code page cannot hold that
// stand in them as user-defined codes (kept beside the snapshot, "Un<n>.chars").
struct Snapshot {
    std::string bytes;
    cp932::ForeignChars foreign;
};

class HistoryStore {
  public:
    explicit HistoryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path SnapshotPath(int n) const;

    // Writes snapshot n, then deletes the run of snapshots after it and the one after that run.
    // False when it could not be written: then nothing changed. `foreign` holds the characters
    // of the text's user-defined codes that stand for others; a text without them is written
    // exactly as before.
    bool WriteSnapshot(int n, std::string_view text,
                       const cp932::ForeignChars& foreign = cp932::ForeignChars()) const;
    std::optional<Snapshot> LoadSnapshot(int n) const;

    // The largest k such that snapshots 1 to k all exist; 0 when snapshot 1 is missing.
    int RestorablePosition() const;

  private:
    bool SnapshotExists(int n) const;
    std::filesystem::path CharsPath(int n) const;
    void RemoveSnapshot(int n) const;
    std::filesystem::path folder_;
};

// The ten backup generations, 0 the newest.
class BackupRotation {
  public:
    static constexpr int kGenerations = 10;
    explicit BackupRotation(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path GenerationPath(int g) const;

    // Shifts generations 0..8 to 1..9 (9 is dropped) and writes the text as generation 0.
    // An empty text changes nothing. The outcome is that of writing generation 0: the text is
    // kept only when it is Ok.
    WriteOutcome Save(std::string_view text) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace tabiro
