// The frame every editing command runs in: reading the text, the write-back, the history of
// changes and the history buttons.
#include <QAbstractButton>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/window_messages.h"
#include "ui_affiliate.h"

namespace tabiro {

std::optional<std::string> TAffiliate::ReadText() {
    cp932::Encoded encoded = ui_->MemoX->Bytes();
    if (encoded.error) {
        platform::ShowMessage(
            this,
            UnencodableMessage(*encoded.error, QStringLiteral("%1 行目").arg(encoded.error->line)));
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

void TAffiliate::WriteBack(std::string_view text) { ui_->MemoX->SetBytes(text); }

bool TAffiliate::RefusesForeignChars(std::string_view bytes) {
    const auto found = ui_->MemoX->Foreign().FindIn(bytes);
    if (found.empty()) return false;
    platform::ShowMessage(this, ForeignCharsRefusal(found));
    return true;
}

std::string TAffiliate::AsJapaneseBytes(std::string_view bytes) const {
    return cp932::FoldVariants(bytes, ui_->MemoX->Foreign());
}

void TAffiliate::ShowState(const Snapshot& state) {
    // A step keeps the caret, and a reading being composed, where they were (through the change).
    PutStateBack(state, true);
    MarkUnsaved();
}

void TAffiliate::PutStateBack(const Snapshot& state, bool followCaret) {
    if (followCaret) {
        ui_->MemoX->ShowBytes(state.bytes, &state.foreign);
    } else {
        ui_->MemoX->SetBytes(state.bytes, &state.foreign);
    }
    // Its characters beyond the code page may take other codes in this window's table.
    if (!state.foreign.empty()) {
        if (const std::optional<std::string> shown = ReadText()) history_->ShownAs(*shown);
    }
}

void TAffiliate::RecordChange(std::string_view before, std::string_view after) {
    history_->RecordChange(before, after);
    ui_->MemoX->MarkRecorded();
    MarkUnsaved();
    ReportHistoryFailure();
}

void TAffiliate::ReportHistoryFailure() {
    if (const std::optional<std::error_code> failure = history_->TakeFirstFailure()) {
        platform::ShowMessage(this, HistoryWriteFailedMessage(history_->Folder(), *failure));
    }
    if (const std::optional<int> damaged = history_->TakeDamagedState()) {
        platform::ShowMessage(
            this, HistoryDamagedMessage(history_->StatePath(*damaged), history_->Position() >= 1));
    }
}

void TAffiliate::ApplyRewrite(const std::function<std::string(std::string_view)>& rewrite,
                              bool resetSearch) {
    if (const std::optional<std::string> text = ReadText())
        ApplyRewrite(*text, rewrite, resetSearch);
}

void TAffiliate::ApplyRewrite(std::string_view text,
                              const std::function<std::string(std::string_view)>& rewrite,
                              bool resetSearch) {
    // The result is made before anything changes, so a command that fails (out of memory on
    // a huge text, say) leaves the text and the history as they were.
    std::string result;
    try {
        result = rewrite(text);
        if (resultCheckForTesting_) resultCheckForTesting_(result);
    } catch (...) {
        platform::ShowMessage(this, CommandFailedMessage(std::current_exception()));
        return;
    }
    WriteBack(result);
    RecordChange(text, result);
    if (resetSearch) searchPosition_ = 0;
}

void TAffiliate::RunWholeTextCommand(const std::function<std::string(std::string_view)>& rewrite) {
    ApplyRewrite(rewrite, true);
}

void TAffiliate::RewriteWholeText(const std::function<std::string(std::string_view)>& rewrite) {
    ApplyRewrite(rewrite, false);
}

bool TAffiliate::RecordInPlaceChange(const std::function<void()>& change) {
    const std::optional<std::string> before = ReadText();
    if (!before) return false;
    // The text before is a state first, while the table still holds its characters: reading
    // the text after may make the table again for the new text's own.
    history_->RecordBefore(*before);
    ui_->MemoX->MarkRecorded();
    ReportHistoryFailure();
    change();
    const std::optional<std::string> after = ReadText();
    if (!after) {
        // A text the history cannot hold replaces nothing: the one before comes back, as its
        // state holds it (the text area's own undo went with the replacement).
        if (const std::optional<Snapshot> kept = history_->Shown()) PutStateBack(*kept);
        ui_->MemoX->MarkRecorded();
        UpdateHistoryButtons();
        return false;
    }
    RecordChange(*before, *after);
    searchPosition_ = 0;
    return true;
}

void TAffiliate::InsertAtCaret(std::string_view text) { ui_->MemoX->InsertAtCaret(text); }

void TAffiliate::MemoXLineBreakTyped() {
    // The typing up to the line break and the break itself are one step.
    const std::optional<std::string> text = ReadText();
    if (!text) return;
    history_->RecordTyping(*text);
    ui_->MemoX->MarkRecorded();
    ReportHistoryFailure();
}

void TAffiliate::cmdUndoClick() { StepHistory(false); }

void TAffiliate::cmdRedoClick() { StepHistory(true); }

void TAffiliate::StepHistory(bool ahead) {
    const std::optional<std::string> current = ReadText();
    if (!current) return;
    if (!ahead && history_->Position() >= 1 && ui_->MemoX->isRedoAvailable()) {
        // Typing undone in the text area is kept as the state ahead of the shown one, so that
        // redo brings it back after the history steps back.
        while (ui_->MemoX->isRedoAvailable()) ui_->MemoX->redo();
        if (const std::optional<std::string> typed = ReadText();
            typed && !history_->IsShownState(*typed)) {
            (void)history_->Undo(*typed);
        }
    }
    const std::optional<Snapshot> state =
        ahead ? history_->Redo(*current) : history_->Undo(*current);
    if (state) ShowState(*state);
    // The text is a state now, shown or kept; with no history yet the typing stays the text
    // area's own to undo.
    if (history_->Position() >= 1) ui_->MemoX->MarkRecorded();
    UpdateHistoryButtons();
    ReportHistoryFailure();
}

void TAffiliate::UpdateHistoryButtons() {
    const bool typed = ui_->MemoX->HasUnrecordedChanges();
    ui_->cmdUndo->setEnabled(history_->CanUndo(typed));
    ui_->cmdRedo->setEnabled(history_->CanRedo(typed));
}

bool TAffiliate::SavePreservation() {
    if (ui_->MemoX->IsEmpty()) return true;
    const cp932::Encoded text = ui_->MemoX->Bytes();
    if (const WriteOutcome saved = backup_.Save(BackupForm(text)); !saved.Ok()) {
        platform::ShowMessage(this, BackupFailedMessage(backup_.GenerationPath(0), saved.error));
        return false;
    }
    return true;
}

std::string TAffiliate::BackupForm(const cp932::Encoded& text) const {
    // A text with characters beyond the code page (even more of them than there are codes) is
    // kept as UTF-8 with a byte-order mark, so that any editor shows it whole; any other
    // exactly as its Shift_JIS bytes.
    if (!text.error && ui_->MemoX->Foreign().FindIn(text.bytes).empty()) return text.bytes;
    return "\xEF\xBB\xBF" + ui_->MemoX->TextForClipboard()
                                .replace(QChar(u'\n'), QStringLiteral("\r\n"))
                                .toUtf8()
                                .toStdString();
}

void TAffiliate::KeepUnstorableText(const cp932::Unencodable& bad) {
    // The history stores Shift_JIS bytes: a text beyond every code goes to the backup instead,
    // whole, and the user is told where.
    const cp932::Encoded none{{}, bad};
    if (const WriteOutcome saved = backup_.Save(BackupForm(none)); !saved.Ok()) {
        platform::ShowMessage(this, BackupFailedMessage(backup_.GenerationPath(0), saved.error));
        return;
    }
    platform::ShowMessage(this, KeptAsUtf8Message(bad, backup_.GenerationPath(0)));
}

}  // namespace tabiro
