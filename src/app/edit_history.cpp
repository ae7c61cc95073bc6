#include "app/edit_history.h"

#include <charconv>
#include <functional>
#include <system_error>

#include "io/file_io.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Beside the snapshots: the position shown when the window closed. Not ending in ".txt".
constexpr const char* kPositionFile = "Position";
// In the root: which window's folder closed last ("." for the root itself).
constexpr const char* kLastClosedFile = "LastClosed";
constexpr int kMaxWindows = 64;

fs::path WindowFolder(const fs::path& root, int k) {
    return k == 1 ? root : root / ("Window" + std::to_string(k));
}

std::optional<int> ReadNumber(const fs::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || value < 0) return std::nullopt;
    return value;
}

// The folder named in the last-closed file, if it names one this program makes.
fs::path LastClosedFolder(const fs::path& root) {
    const std::optional<std::string> name = ReadWholeFile(root / kLastClosedFile);
    if (name && name->starts_with("Window")) {
        int k = 0;
        const std::string_view digits = std::string_view(*name).substr(6);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (error == std::errc() && end == digits.data() + digits.size() && k >= 2 &&
            k <= kMaxWindows) {
            return WindowFolder(root, k);
        }
    }
    return root;
}

std::size_t Fingerprint(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

EditHistory::EditHistory(fs::path root, fs::path folder, std::optional<FolderLock> lock)
    : root_(std::move(root)), store_(std::move(folder)), lock_(std::move(lock)) {}

EditHistory EditHistory::Open(const fs::path& root, bool restore) {
    if (restore) {
        const fs::path folder = LastClosedFolder(root);
        if (std::optional<FolderLock> lock = FolderLock::TryTake(folder)) {
            EditHistory history(root, folder, std::move(lock));
            history.Restore();
            return history;
        }
    }
    for (int k = 1; k <= kMaxWindows; ++k) {
        if (std::optional<FolderLock> lock = FolderLock::TryTake(WindowFolder(root, k))) {
            EditHistory history(root, WindowFolder(root, k), std::move(lock));
            std::error_code ec;
            fs::remove(history.Folder() / kPositionFile, ec);
            return history;
        }
    }
    // No folder can be held (the disk refuses them): the root, as one window would use it.
    return EditHistory(root, root, std::nullopt);
}

void EditHistory::Restore() {
    count_ = store_.RestorablePosition();
    position_ = count_;
    // A clean close said where it stood; after a crash the latest state is shown.
    if (const std::optional<int> closedAt = ReadNumber(Folder() / kPositionFile)) {
        if (*closedAt <= count_) position_ = *closedAt;
        if (*closedAt == 0) count_ = 0;  // closed with an empty history
    }
    std::error_code ec;
    fs::remove(Folder() / kPositionFile, ec);  // a crash from here on shows the latest state
    if (position_ == 0) return;
    restored_ = store_.LoadSnapshot(position_);
    if (!restored_) {
        position_ = count_ = 0;
        return;
    }
    Show(position_, restored_->bytes);
}

bool EditHistory::IsShownState(std::string_view text) const {
    return position_ >= 1 && text.size() == shownSize_ && Fingerprint(text) == shownHash_;
}

void EditHistory::Push(std::string_view text) {
    // A state that cannot be written is no state: the next change tries to keep it again.
    const cp932::ForeignChars used =
        foreign_ != nullptr && !foreign_->empty() ? foreign_->UsedIn(text) : cp932::ForeignChars();
    if (!store_.WriteSnapshot(position_ + 1, text, used)) return;
    count_ = position_ + 1;
    Show(count_, text);
}

void EditHistory::Show(int position, std::string_view text) {
    position_ = position;
    shownHash_ = Fingerprint(text);
    shownSize_ = text.size();
}

void EditHistory::RecordChange(std::string_view before, std::string_view after) {
    if (!IsShownState(before)) Push(before);
    if (!IsShownState(after)) Push(after);  // a change that changed nothing is no step
}

void EditHistory::RecordTyping(std::string_view after) {
    if (position_ == 0) Push("");  // the text area starts empty
    Push(after);
}

std::optional<Snapshot> EditHistory::Undo(std::string_view current) {
    if (position_ >= 1 && !IsShownState(current)) Push(current);
    if (position_ <= 1) return std::nullopt;
    std::optional<Snapshot> state = store_.LoadSnapshot(position_ - 1);
    if (state) Show(position_ - 1, state->bytes);
    return state;
}

std::optional<Snapshot> EditHistory::Redo(std::string_view current) {
    if (position_ >= 1 && !IsShownState(current)) {
        Push(current);
        return std::nullopt;
    }
    if (position_ >= count_) return std::nullopt;
    std::optional<Snapshot> state = store_.LoadSnapshot(position_ + 1);
    if (state) Show(position_ + 1, state->bytes);
    return state;
}

void EditHistory::Close(std::optional<std::string_view> current) {
    if (current && !IsShownState(*current) && !(position_ == 0 && current->empty())) {
        Push(*current);
    }
    (void)WriteFileAtomically(Folder() / kPositionFile, std::to_string(position_));
    const std::string name = Folder() == root_ ? std::string(".") : Folder().filename().string();
    (void)WriteFileAtomically(root_ / kLastClosedFile, name);
}

}  // namespace tabiro
