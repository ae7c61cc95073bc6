// The files of the history: numbered snapshots "Un<n>.txt" that undo and redo step through
// (EditHistory keeps the position), and the ten "Preservation<g>.txt" backup generations.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_io.h"

namespace tabiro {

class HistoryStore {
  public:
    explicit HistoryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path SnapshotPath(int n) const;

    // Writes snapshot n, then deletes the run of snapshots after it and the one after that run.
    // False when it could not be written: then nothing changed.
    bool WriteSnapshot(int n, std::string_view text) const;
    std::optional<std::string> LoadSnapshot(int n) const;

    // The largest k such that snapshots 1 to k all exist; 0 when snapshot 1 is missing.
    int RestorablePosition() const;

  private:
    bool SnapshotExists(int n) const;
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
