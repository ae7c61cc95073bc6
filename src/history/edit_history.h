// The user's history of the whole text: every state the text was in after a change, numbered
// (the oldest kept is the lowest), and the position, the state shown. Undo steps back one
// state, redo forward up to the latest; a change after some undos drops the states ahead.
// Each running window keeps a folder of its own (history_folders.h).
//
// Nothing the user saw is lost to the disk: a state that cannot be written is kept in memory
// (undo and redo still reach it) and written with the next change or at close; the first
// failure is handed to the window once, to tell the user. The files change in an order that
// lets a crash at any point restore the latest state shown. No widgets here: the window binds
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "history/history.h"
#include "history/history_folders.h"
#include "io/folder_lock.h"

namespace tabiro {

class EditHistory {
  public:
    // Takes a history folder under `root` (the "UndoRedo" folder, history_folders.h). With
    // `restore`, a crashed window's or the last closed window's folder with its states: the
    // shown one is the text at close, or after a crash the latest shown. When no folder can be
    // held the history lives in memory only (OnDisk is false).
    static EditHistory Open(const std::filesystem::path& root, bool restore);
    // A history that never touches the disk.
    static EditHistory InMemory();
    // How many crashed windows' texts stay for a start with Shift and Ctrl: so many that the
    // folders of the windows never run out.
    static constexpr int kKeptCrashes = 16;
    // The crashed windows' texts after the newest kKeptCrashes each become a generation of
    // `backup` (the text each showed last), and their folders are free again. A folder whose
    // text cannot be read or kept stays as it is. The number merged.
    static int MergeOldCrashes(const std::filesystem::path& root, const BackupRotation& backup);
    // The history of the window that closed last, restored; nullopt when there is none or a
    // window holds it.
    static std::optional<EditHistory> OpenLastClosed(const std::filesystem::path& root);
    // The window goes on with another history: this one's states are no longer kept for a
    // restore (the text shown was kept elsewhere first).
    void Leave();

    bool OnDisk() const { return lock_.has_value(); }
    const std::filesystem::path& Folder() const { return store_.Folder(); }
    int Position() const { return position_; }
    int StateCount() const { return Latest(); }
    int Oldest() const { return first_; }
    // The restored state, when Open restored one; handed over once, so the history does not
    // hold a second copy of the text.
    std::optional<Snapshot> TakeRestored() { return std::exchange(restored_, std::nullopt); }

    // The most the states may take, in bytes (on the disk, or in memory while unwritten). The
    // oldest go first, never the shown or the latest; a text kept as a difference goes with
    // the whole state it was made from.
    void SetSizeLimit(std::uint64_t bytes);
    std::uint64_t StoredBytes() const;

    // The table the window's texts are encoded with: states keep the entries they use.
    void UseForeignChars(const cp932::ForeignChars* foreign) { foreign_ = foreign; }
    // The shown state as the window now encodes it (a state loaded with a table of its own may
    // take other codes in the window's table).
    void ShownAs(std::string_view text) { Show(position_, text); }

    // The state shown, as it is kept; nullopt when there is none (or its file is gone).
    std::optional<Snapshot> Shown() const { return Load(position_); }
    // Whether `text` is the state shown (no typing since it was recorded or loaded).
    bool IsShownState(std::string_view text) const;

    // A change the program made to the whole text, from `before` to `after`. `before` becomes
    // a state of its own first when it is not the state shown (the first change, or typing);
    // an `after` equal to it adds no state.
    void RecordChange(std::string_view before, std::string_view after);
    // The `before` of such a change, recorded ahead of it: a change that brings characters
    // beyond the code page may make the window's table again, and `before` keeps the entries
    // it was encoded with only while the table still holds them.
    void RecordBefore(std::string_view before);
    // Typing up to a line break: `after` is the text with it.
    void RecordTyping(std::string_view after);

    // The text one state back, or nullopt when there is none (or its file is gone). Typing
    // since the shown state (`current` differs from it) is kept as a state first, so redo
    // brings it back.
    std::optional<Snapshot> Undo(std::string_view current);
    // The text one state ahead, or nullopt when there is none. Typing since the shown state
    // starts a new line of states instead: it is kept, and nothing is ahead of it.
    std::optional<Snapshot> Redo(std::string_view current);

    // Whether the buttons can step: `typed` tells that the text may differ from the state shown.
    bool CanUndo(bool typed) const {
        return position_ > first_ || (position_ >= first_ && position_ >= 1 && typed);
    }
    bool CanRedo(bool typed) const { return position_ < Latest() && !typed; }

    // What is not on the disk yet: states kept in memory, and whether the position is.
    int UnwrittenStates() const;
    bool Unwritten() const { return UnwrittenStates() > 0 || !positionWritten_; }
    // The number of a state that could not be read (damaged, or its file gone) since this was
    // last asked, once: at a restore or a step the nearest readable state was shown instead, or
    // none when nothing could be read. Nothing is removed for it.
    std::optional<int> TakeDamagedState() { return std::exchange(damaged_, std::nullopt); }
    std::filesystem::path StatePath(int n) const { return store_.SnapshotPath(n); }
    // Why the last write failed.
    std::error_code WriteError() const { return writeError_; }
    // The first failure since the history opened, once: the window tells the user of it.
    std::optional<std::error_code> TakeFirstFailure();
    // Writes what is kept in memory; true when nothing is left unwritten.
    bool WriteUnwritten();

    // At close: the text at close becomes the shown state, and this folder is the one the next
    // start with Shift and Ctrl restores, unless the session left nothing (no state and an empty
    // text) or left a restored text as it was: then what the next restore finds stays as it
    // was. `current` is nullopt when the text cannot
    // be stored. True when everything is on the disk.
    bool Close(std::optional<std::string_view> current);

  private:
    struct State {
        int base = 0;  // the whole state it is kept as a difference from; 0 when whole
        std::uint64_t bytes = 0;
        std::optional<Snapshot> unwritten;  // kept in memory until its file is written
    };

    EditHistory(std::filesystem::path root, std::filesystem::path folder,
                std::optional<FolderLock> lock);
    static EditHistory Held(const std::filesystem::path& root, HeldFolder held);
    void Restore();
    int Latest() const { return first_ + static_cast<int>(states_.size()) - 1; }
    State& At(int n) { return states_[static_cast<std::size_t>(n - first_)]; }
    const State& At(int n) const { return states_[static_cast<std::size_t>(n - first_)]; }
    std::optional<Snapshot> Load(int n) const;
    void Push(std::string_view text);  // a new state after the shown one; those ahead go
    void DropAhead();
    bool WriteState(int n);
    void Bound();
    void Show(int position, std::string_view text);
    void Moved(int position, std::string_view text);  // undo or redo
    std::optional<Snapshot> StepTo(int direction);    // the next readable state that way
    void Failed(std::error_code error);

    std::filesystem::path root_;
    HistoryStore store_;
    std::optional<FolderLock> lock_;  // held while the window runs
    std::deque<State> states_;        // states first_ .. Latest()
    int first_ = 1;
    int position_ = 0;
    std::uint64_t limit_ = UINT64_MAX;
    // The position file names a state other than the latest; a crash restores that one.
    bool positionFile_ = false;
    bool positionWritten_ = true;
    std::error_code writeError_;
    bool failureTold_ = false;
    std::optional<std::error_code> firstFailure_;
    std::size_t shownHash_ = 0;
    std::size_t shownSize_ = 0;
    bool restoredAny_ = false;
    std::optional<Snapshot> restored_;
    std::optional<int> damaged_;
    bool crashed_ = false;  // restored from a crashed window's folder
    bool changed_ = false;  // a state added or another shown since the history opened
    const cp932::ForeignChars* foreign_ = nullptr;
};

}  // namespace tabiro
