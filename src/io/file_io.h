// Whole-file reads and writes of raw bytes. Files that outlive the program are written to a
// temporary file in the same folder and renamed over the old one, so a crash or a full disk
// never leaves half a file where a good one stood.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tabiro {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// What a write did: nothing to report, or the system's reason it failed.
struct [[nodiscard]] WriteOutcome {
    std::error_code error;
    bool Ok() const { return !error; }
};

// Writes all the bytes to the descriptor (again after an interruption). A write that takes
// nothing fails as an input/output error instead of being tried forever.
WriteOutcome WriteAll(int fd, std::string_view bytes);

// Why WriteFileAtomically leaves a file another user owns: replaced by a run as another user
// (root with the user's HOME, as under sudo -E), it would become that user's own 0600 file,
// which its owner could no longer read.
std::error_code OwnedByAnotherUserError();

// On failure the file at `path` is as it was before. A file another user owns is never replaced
// (OwnedByAnotherUserError). The bytes go to a temporary of a name of
// their own in the same folder ("<name>.tmp.<process>.XXXXXX", so two processes writing the same
// file at once never share one), which is flushed to the disk, renamed over `path`, and the
// folder flushed in turn: after a crash the file is the old one or the new one, whole. A new file
// is the owner's alone (0600); a file already there keeps its mode.
WriteOutcome WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// From now on a write past the process's file-size limit (ulimit -f) fails with EFBIG and is
// told and handled as a full disk is, instead of the system ending the process (by SIGXFSZ) with
// the text unsaved and a temporary left behind.
void TreatFileSizeLimitAsFullDisk();

// Removes from `folder` the temporaries of writes that a process ended before their rename (a
// crash, a kill), those of processes still running left alone.
void RemoveLeftTemporaries(const std::filesystem::path& folder);

}  // namespace tabiro
