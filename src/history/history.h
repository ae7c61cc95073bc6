// The files of the history: numbered states "Un<n>.txt" that undo and redo step through
// (EditHistory keeps the position), and the ten "Preservation<g>.txt" backup generations.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "history/state_file.h"
#include "io/file_io.h"
#include "text/foreign_chars.h"

namespace tabiro {

// A text as a state holds it: its bytes, and the characters the code page cannot hold that
// stand in them as user-defined codes.
struct Snapshot {
    std::string bytes;
    cp932::ForeignChars foreign;
};

// The numbers of a run of states, first to last; empty when last < first.
struct StateRun {
    int first = 1;
    int last = 0;
};

class HistoryStore {
  public:
    explicit HistoryStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path SnapshotPath(int n) const;

    // Writes state n in one file, replaced at once (state_file.h tells how it is kept): as its
    // difference from the whole state `base` when the text is big and differs from it little,
    // else whole. On failure the file is as it was. `bytes` is what the file holds, `base` the
    // state it was kept on (0: whole).
    struct Written {
        WriteOutcome outcome;
        std::uint64_t bytes = 0;
        int base = 0;
    };
    struct Base {
        int number;
        std::string_view text;
    };
    Written WriteState(int n, const Snapshot& state, std::optional<Base> base = std::nullopt) const;
    // Writes snapshot n whole, then deletes the run of snapshots after it and the one after
    // that run. False when it could not be written: then nothing changed.
    bool WriteSnapshot(int n, std::string_view text,
                       const cp932::ForeignChars& foreign = cp932::ForeignChars()) const;
    // Deletes the run of states after n and the one after that run, the furthest first.
    void PruneAfter(int n) const;
    WriteOutcome RemoveState(int n) const;

    // State n, rebuilt on its base when it is kept as a difference; nullopt when it or its
    // base is missing or damaged.
    std::optional<Snapshot> LoadSnapshot(int n) const;
    // The base state n is kept on: 0 when whole, nullopt when missing or damaged.
    std::optional<int> BaseOf(int n) const;
    std::uint64_t StoredBytes(int n) const;

    // The largest k such that snapshots 1 to k all exist; 0 when snapshot 1 is missing.
    int RestorablePosition() const;
    // The states from the lowest number on the disk up to the first gap.
    StateRun Run() const;
    // Deletes every state of the folder and what was kept beside them.
    void Clear() const;

  private:
    bool SnapshotExists(int n) const;
    std::filesystem::path CharsPath(int n) const;
    // Beside a raw state of 16 KB or more (one the states after it may be kept on): its
    // checksum, which tells a damaged file from an intact one.
    std::filesystem::path ChecksumPath(int n) const;
    // State n's file decoded; nullopt when missing or damaged.
    std::optional<StateFile> ReadState(int n) const;
    std::optional<std::string> LoadText(int n, int depth) const;
    std::filesystem::path folder_;
};

// The ten backup generations, 0 the newest.
class BackupRotation {
  public:
    static constexpr int kGenerations = 10;
    explicit BackupRotation(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path GenerationPath(int g) const;

    // Shifts generations 0..8 to 1..9 (9 is dropped) and writes the text as generation 0, under
    // the folder's lock (waited for up to kLockPatience while another saves). An empty text
    // changes nothing. The outcome is that of writing generation 0: the text is kept only when it
    // is Ok.
    WriteOutcome Save(std::string_view text) const;
    static constexpr std::chrono::milliseconds kLockPatience{10000};

  private:
    std::filesystem::path folder_;
};

}  // namespace tabiro
