// The edit history on disk: numbered snapshots "Un<n>.txt" that undo and redo step through, and
// the ten "Preservation<g>.txt" backup generations. No widgets here; the window binds them.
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

    std::filesystem::path SnapshotPath(int n) const;

    // Writes snapshot n, then deletes the run of snapshots after it and the one after that run.
    // Failures are silent: the command goes on.
    void WriteSnapshot(int n, std::string_view text) const;
    std::optional<std::string> LoadSnapshot(int n) const;

    // Files (not folders) in the history folder whose name ends exactly in ".txt".
    int CountHistoryFiles() const;

    // The largest k such that snapshots 1 to k all exist; 0 when snapshot 1 is missing.
    int RestorablePosition() const;

  private:
    bool SnapshotExists(int n) const;
    std::filesystem::path folder_;
};

// What an undo or redo click does to the position and the text area.
struct HistoryStep {
    int position = 0;
    std::optional<std::string> text;  // the new content of the text area, if it changes
    bool disableUndo = false;
    bool disableRedo = false;
};

HistoryStep UndoStep(const HistoryStore& store, int position);
HistoryStep RedoStep(const HistoryStore& store, int position);

struct HistoryButtonStates {
    bool undo = false;
    bool redo = false;
};
HistoryButtonStates HistoryButtons(int position, int fileCount);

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
