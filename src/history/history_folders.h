// Which folder under the history's root ("UndoRedo") a window keeps its states in. Each
// running window holds one (FolderLock): the root when it is free, else a "Window<k>" inside
// it. Two folders are kept for the next start with Shift and Ctrl and taken by no new window:
// one marked open ("Open") that no window holds, whose window ended without closing (a crash),
// and the one whose window closed last ("LastClosed"), until the session after it closes.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "io/file_io.h"
#include "io/folder_lock.h"

namespace tabiro {

struct HeldFolder {
    std::filesystem::path folder;
    FolderLock lock;
    bool restore;  // its states are to be restored; else they are left from another session
    bool crashed;  // marked open by a window that ended without closing
};

// With `restore`, the newest of the crashed windows' folders and the folder that closed last
// (by when the text in each last changed); without, or when none can be held, a free folder
// that is none of them.
// nullopt when no folder can be made or held.
std::optional<HeldFolder> TakeHistoryFolder(const std::filesystem::path& root, bool restore);

// The crashed windows' folders after the newest `kept` (by when their text last changed),
// held; never the one that closed last.
std::vector<HeldFolder> TakeOldCrashedFolders(const std::filesystem::path& root, int kept);

// The folder of the window that closed last, when it can be held.
std::optional<HeldFolder> TakeLastClosedFolder(const std::filesystem::path& root);

// The marks: a window writes "Open" in its folder when it takes it and removes it last at its
// close, after naming its folder in the root's "LastClosed".
WriteOutcome MarkFolderOpen(const std::filesystem::path& folder);
WriteOutcome MarkFolderClosed(const std::filesystem::path& root,
                              const std::filesystem::path& folder);
// Removes only the open mark: a session that left nothing keeps the last close as it was.
WriteOutcome UnmarkFolderOpen(const std::filesystem::path& folder);

}  // namespace tabiro
