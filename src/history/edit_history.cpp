#include "history/edit_history.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <numeric>
#include <system_error>

#include "history/history_files.h"
#include "history/history_folders.h"
#include "io/file_io.h"
#include "text/cp932.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Beside the states: the position shown, when it is not the latest state (after undo, and at
// close). Not ending in ".txt".
constexpr const char* kPositionFile = "Position";

std::optional<int> ReadNumber(const fs::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || value < 0) return std::nullopt;
    return value;
}

std::size_t Fingerprint(std::string_view text) { return std::hash<std::string_view>{}(text); }

// A state as a backup generation holds it: its bytes, or with characters beyond the code page
// UTF-8 with a byte-order mark, as the window keeps such a text.
std::string BackupForm(const Snapshot& state) {
    if (state.foreign.empty() || state.foreign.FindIn(state.bytes).empty()) return state.bytes;
    return "\xEF\xBB\xBF" + cp932::DecodeToUtf8(state.bytes, &state.foreign);
}

}  // namespace

EditHistory::EditHistory(fs::path root, fs::path folder, std::optional<FolderLock> lock)
    : root_(std::move(root)), store_(std::move(folder)), lock_(std::move(lock)) {}

EditHistory EditHistory::Open(const fs::path& root, bool restore) {
    std::optional<HeldFolder> held = TakeHistoryFolder(root, restore);
    if (!held) return InMemory();
    return Held(root, std::move(*held));
}

std::optional<EditHistory> EditHistory::OpenLastClosed(const fs::path& root) {
    std::optional<HeldFolder> held = TakeLastClosedFolder(root);
    if (!held) return std::nullopt;
    return Held(root, std::move(*held));
}

int EditHistory::MergeOldCrashes(const fs::path& root, const BackupRotation& backup) {
    int merged = 0;
    for (HeldFolder& held : TakeOldCrashedFolders(root, kKeptCrashes)) {
        EditHistory old(root, held.folder, std::move(held.lock));
        old.Restore();
        if (!old.restored_ || !backup.Save(BackupForm(*old.restored_)).Ok()) continue;
        // The text is kept: the folder is free for a new window, its mark gone last.
        old.store_.Clear();
        (void)RemoveHistoryFile(old.Folder() / kPositionFile);
        (void)UnmarkFolderOpen(old.Folder());
        ++merged;
    }
    return merged;
}

void EditHistory::Leave() {
    if (OnDisk()) (void)UnmarkFolderOpen(Folder());
}

EditHistory EditHistory::Held(const fs::path& root, HeldFolder held) {
    EditHistory history(root, held.folder, std::move(held.lock));
    RemoveLeftTemporaries(history.Folder());  // of a window killed while writing here
    if (held.restore) {
        history.Restore();
    } else {
        // States of a session that is neither the last closed nor a crashed one.
        history.store_.Clear();
        (void)RemoveHistoryFile(history.Folder() / kPositionFile);
    }
    // A crashed window's folder keeps its mark as it was until the text changes: its time
    // orders it among the texts kept.
    history.crashed_ = held.restore && held.crashed;
    if (!history.crashed_) (void)MarkFolderOpen(history.Folder());
    return history;
}

EditHistory EditHistory::InMemory() { return EditHistory({}, {}, std::nullopt); }

void EditHistory::Restore() {
    const StateRun run = store_.Run();
    if (run.last == 0) return;
    const std::optional<int> closedAt = ReadNumber(Folder() / kPositionFile);
    if (closedAt == 0) {  // closed with an empty history
        store_.Clear();
        (void)RemoveHistoryFile(Folder() / kPositionFile);
        return;
    }
    first_ = run.first;
    for (int n = run.first; n <= run.last; ++n) {
        states_.push_back({store_.BaseOf(n).value_or(0), store_.StoredBytes(n), std::nullopt});
    }
    // A clean close or an undo said where it stood; else the latest state is shown.
    position_ = closedAt && *closedAt >= first_ && *closedAt <= run.last ? *closedAt : run.last;
    std::error_code ec;
    positionFile_ = fs::exists(Folder() / kPositionFile, ec);
    restored_ = Load(position_);
    if (!restored_) {
        // A damaged state: the nearest readable one stands for it, the earlier first (what
        // the user saw before it), then the later.
        damaged_ = position_;
        const int shown = position_;
        for (int n = shown - 1; !restored_ && n >= first_; --n) {
            if ((restored_ = Load(n))) position_ = n;
        }
        for (int n = shown + 1; !restored_ && n <= run.last; ++n) {
            if ((restored_ = Load(n))) position_ = n;
        }
    }
    if (!restored_) {
        // Nothing can be rebuilt: new states follow the damaged ones, which stay as they are.
        first_ = run.last + 1;
        states_.clear();
        position_ = 0;
        return;
    }
    restoredAny_ = true;
    Show(position_, restored_->bytes);
}

void EditHistory::SetSizeLimit(std::uint64_t bytes) {
    limit_ = bytes;
    Bound();
}

std::uint64_t EditHistory::StoredBytes() const {
    return std::accumulate(
        states_.begin(), states_.end(), std::uint64_t{0},
        [](std::uint64_t sum, const State& state) {
            return sum + (state.unwritten ? state.unwritten->bytes.size() : state.bytes);
        });
}

bool EditHistory::IsShownState(std::string_view text) const {
    return position_ >= 1 && text.size() == shownSize_ && Fingerprint(text) == shownHash_;
}

std::optional<Snapshot> EditHistory::Load(int n) const {
    if (n < first_ || n > Latest()) return std::nullopt;
    if (const State& state = At(n); state.unwritten) return *state.unwritten;
    return store_.LoadSnapshot(n);
}

void EditHistory::Push(std::string_view text) {
    changed_ = true;
    DropAhead();
    Snapshot state{std::string(text), foreign_ != nullptr && !foreign_->empty()
                                          ? foreign_->UsedIn(text)
                                          : cp932::ForeignChars()};
    // Numbered after every state kept, damaged ones included.
    if (states_.empty()) first_ = std::max(first_, position_ + 1);
    states_.push_back({0, 0, std::move(state)});
    Show(Latest(), text);
    // The position file goes before the state is written: a crash between restores the state
    // shown before this one, never one the user had undone.
    (void)WriteUnwritten();
    Bound();
}

void EditHistory::DropAhead() {
    // The furthest first: a crash on the way leaves the run of states ending nearer.
    while (!states_.empty() && Latest() > position_) {
        if (!states_.back().unwritten) (void)store_.RemoveState(Latest());
        states_.pop_back();
    }
}

bool EditHistory::WriteState(int n) {
    State& state = At(n);
    std::optional<Snapshot> baseState;
    if (n > first_ && !At(n - 1).unwritten) {
        // The whole state the one before is kept on, while what is kept on it stays small.
        const int base = At(n - 1).base != 0 ? At(n - 1).base : n - 1;
        std::uint64_t kept = 0;
        for (int k = base + 1; k < n; ++k) kept += At(k).bytes;
        if (base >= first_ && kept < 2 * At(base).bytes + 1) baseState = store_.LoadSnapshot(base);
        if (baseState) baseState->foreign = cp932::ForeignChars();  // only its number is kept
        if (baseState && At(base).base != 0) baseState.reset();
        if (baseState) state.base = base;
    }
    if (n == Latest()) store_.PruneAfter(n);  // files left beyond the run by another session
    const HistoryStore::Written written = store_.WriteState(
        n, *state.unwritten,
        baseState ? std::optional<HistoryStore::Base>({state.base, baseState->bytes})
                  : std::nullopt);
    if (!written.outcome.Ok()) {
        state.base = 0;
        Failed(written.outcome.error);
        return false;
    }
    state.base = written.base;
    state.bytes = written.bytes;
    state.unwritten.reset();
    return true;
}

bool EditHistory::WriteUnwritten() {
    if (!OnDisk()) return false;
    // The position first (see Push), then the states in order, each kept on one before it.
    WriteOutcome position;
    if (position_ == Latest() || position_ == 0) {
        if (positionFile_) position = RemoveHistoryFile(Folder() / kPositionFile);
        if (position.Ok()) positionFile_ = false;
    } else {
        position = WriteHistoryFile(Folder() / kPositionFile, std::to_string(position_));
        if (position.Ok()) positionFile_ = true;
    }
    positionWritten_ = position.Ok();
    if (!position.Ok()) Failed(position.error);
    for (int n = first_; n <= Latest(); ++n) {
        if (At(n).unwritten && !WriteState(n)) return false;
    }
    if (Unwritten()) return false;
    failureTold_ = false;  // all is on the disk: a new failure is told again
    return true;
}

int EditHistory::UnwrittenStates() const {
    int count = 0;
    for (const State& state : states_) count += state.unwritten ? 1 : 0;
    return count;
}

void EditHistory::Failed(std::error_code error) {
    writeError_ = error;
    if (!failureTold_) {
        failureTold_ = true;
        firstFailure_ = error;
    }
}

std::optional<std::error_code> EditHistory::TakeFirstFailure() {
    return std::exchange(firstFailure_, std::nullopt);
}

void EditHistory::Bound() {
    while (StoredBytes() > limit_) {
        // The oldest whole state and the states kept on it go together.
        int end = first_ + 1;
        while (end <= Latest() && At(end).base == first_) ++end;
        if (end > Latest() || position_ < end) return;  // the latest or the shown is among them
        // The oldest first: a crash on the way leaves the run of states starting later.
        for (; first_ < end; ++first_) {
            if (!states_.front().unwritten) (void)store_.RemoveState(first_);
            states_.pop_front();
        }
    }
}

void EditHistory::Show(int position, std::string_view text) {
    position_ = position;
    shownHash_ = Fingerprint(text);
    shownSize_ = text.size();
}

void EditHistory::RecordBefore(std::string_view before) {
    if (!IsShownState(before)) Push(before);
}

void EditHistory::RecordChange(std::string_view before, std::string_view after) {
    RecordBefore(before);
    if (!IsShownState(after)) Push(after);  // a change that changed nothing is no step
}

void EditHistory::RecordTyping(std::string_view after) {
    if (position_ == 0) Push("");  // the text area starts empty
    Push(after);
}

std::optional<Snapshot> EditHistory::Undo(std::string_view current) {
    if (position_ >= 1 && !IsShownState(current)) Push(current);
    return StepTo(-1);
}

std::optional<Snapshot> EditHistory::StepTo(int direction) {
    // A damaged state is stepped over (and told): the next readable one is shown. A state
    // whose file is gone ends the way.
    for (int n = position_ + direction; n >= first_ && n <= Latest(); n += direction) {
        if (std::optional<Snapshot> state = Load(n)) {
            Moved(n, state->bytes);
            return state;
        }
        std::error_code ec;
        if (!fs::exists(StatePath(n), ec)) break;
        if (!damaged_) damaged_ = n;
    }
    return std::nullopt;
}

std::optional<Snapshot> EditHistory::Redo(std::string_view current) {
    if (position_ >= 1 && !IsShownState(current)) {
        Push(current);
        return std::nullopt;
    }
    return StepTo(1);
}

void EditHistory::Moved(int position, std::string_view text) {
    changed_ = true;
    Show(position, text);
    (void)WriteUnwritten();  // the position file now names the state shown
}

bool EditHistory::Close(std::optional<std::string_view> current) {
    if (!OnDisk()) return true;  // the window said at its start that nothing is kept
    if (states_.empty() && !restoredAny_ && (!current || current->empty())) {
        // A session that left nothing: what the next restore finds stays as it was.
        (void)UnmarkFolderOpen(Folder());
        return true;
    }
    if (restoredAny_ && !changed_ && current && IsShownState(*current)) {
        // A restored text left as it was: what the next restore finds stays as it was, a
        // crashed window's text still a crash, the last close still the last.
        if (!crashed_) (void)UnmarkFolderOpen(Folder());
        return true;
    }
    if (current && !IsShownState(*current) && !(position_ == 0 && current->empty())) {
        Push(*current);
    }
    (void)WriteUnwritten();
    if (const WriteOutcome at =
            WriteHistoryFile(Folder() / kPositionFile, std::to_string(position_));
        at.Ok()) {
        positionFile_ = true;
    } else {
        positionWritten_ = false;
        Failed(at.error);
    }
    // With anything unwritten the folder stays marked open: the next start with Shift and Ctrl
    // restores the latest state the disk holds, as after a crash.
    if (Unwritten()) return false;
    if (const WriteOutcome closed = MarkFolderClosed(root_, Folder()); !closed.Ok()) {
        Failed(closed.error);
        return false;
    }
    return true;
}

}  // namespace tabiro
