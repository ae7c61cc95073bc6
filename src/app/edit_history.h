// The user's history of the whole text: every state the text was in after a change is a
// snapshot file "Un<n>.txt" (1 the oldest), and the position is the state shown. Undo steps back
// one state, redo forward up to the latest; a change after some undos drops the states ahead.
// Each running window keeps a folder of its own. No widgets here: the window binds it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/history.h"
#include "io/folder_lock.h"

namespace tabiro {

class EditHistory {
  public:
    // Takes a history folder under `root` (the "UndoRedo" folder): `root` itself when no other
    // window holds it, else the first free "Window<k>" inside it. With `restore`, the folder of
    // the window that closed last, if it is free, with its states: the shown one is the text
    // at close, or after a crash the latest.
    static EditHistory Open(const std::filesystem::path& root, bool restore);

    const std::filesystem::path& Folder() const { return store_.Folder(); }
    int Position() const { return position_; }
    int StateCount() const { return count_; }
    // The restored state, when Open restored one; handed over once, so the history does not
    // hold a second copy of the text.
    std::optional<Snapshot> TakeRestored() { return std::exchange(restored_, std::nullopt); }

    // The table the window's texts are encoded with: states keep the entries they use.
    void UseForeignChars(const cp932::ForeignChars* foreign) { foreign_ = foreign; }
    // The shown state as the window now encodes it (a state loaded with a table of its own may
    // take other codes in the window's table).
    void ShownAs(std::string_view text) { Show(position_, text); }

    // Whether `text` is the state shown (no typing since it was recorded or loaded).
    bool IsShownState(std::string_view text) const;

    // A change the program made to the whole text, from `before` to `after`. `before` becomes
    // a state of its own first when it is not the state shown (the first change, or typing);
    // an `after` equal to it adds no state.
    void RecordChange(std::string_view before, std::string_view after);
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
    bool CanUndo(bool typed) const { return position_ > 1 || (position_ >= 1 && typed); }
    bool CanRedo(bool typed) const { return position_ < count_ && !typed; }

    // At close: the text at close becomes the shown state, and this folder is the one the next
    // start with Shift and Ctrl restores.
    // `current` is nullopt when the text cannot be stored.
    void Close(std::optional<std::string_view> current);

  private:
    EditHistory(std::filesystem::path root, std::filesystem::path folder,
                std::optional<FolderLock> lock);
    void Restore();
    void Push(std::string_view text);  // a new state after the shown one; those ahead go
    void Show(int position, std::string_view text);

    std::filesystem::path root_;
    HistoryStore store_;
    std::optional<FolderLock> lock_;  // held while the window runs
    int position_ = 0;
    int count_ = 0;  // states 1..count_ are this window's
    std::size_t shownHash_ = 0;
    std::size_t shownSize_ = 0;
    std::optional<Snapshot> restored_;
    const cp932::ForeignChars* foreign_ = nullptr;
};

}  // namespace tabiro
