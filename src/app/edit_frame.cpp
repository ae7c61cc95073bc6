// The frame every editing command runs in: reading the text, the history snapshot, the
// write-back, and the history buttons.
#include <QTextCursor>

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

void TAffiliate::BeginEdit(std::string_view text) {
    ++historyPosition_;
    history_.WriteSnapshot(historyPosition_, text);
    searchPosition_ = 0;
}

void TAffiliate::WriteBack(std::string_view text) { ui_->MemoX->SetBytes(text); }

void TAffiliate::RunWholeTextCommand(const std::function<std::string(std::string_view)>& rewrite) {
    const std::optional<std::string> text = ReadText();
    if (!text) return;
    // The result is made before the history moves, so a command that fails (out of memory on
    // a huge text, say) leaves both as they were.
    std::string result;
    try {
        result = rewrite(*text);
        if (resultCheckForTesting_) resultCheckForTesting_(result);
    } catch (...) {
        platform::ShowMessage(this, CommandFailedMessage(std::current_exception()));
        return;
    }
    BeginEdit(*text);
    WriteBack(result);
}

void TAffiliate::InsertAtCaret(std::string_view text) { ui_->MemoX->InsertAtCaret(text); }

void TAffiliate::MemoXKeyPress() {
    // Taken before the line break goes in, so CR LF is added at the end whatever the caret.
    const std::optional<std::string> text = ReadText();
    if (!text) return;
    ++historyPosition_;
    history_.WriteSnapshot(historyPosition_, *text + "\r\n");
}

void TAffiliate::cmdUndoClick() {
    const HistoryStep step = UndoStep(history_, historyPosition_);
    historyPosition_ = step.position;
    if (step.text) WriteBack(*step.text);
    if (step.disableUndo) ui_->cmdUndo->setEnabled(false);
}

void TAffiliate::cmdRedoClick() {
    const HistoryStep step = RedoStep(history_, historyPosition_);
    historyPosition_ = step.position;
    if (step.text) WriteBack(*step.text);
    if (step.disableRedo) ui_->cmdRedo->setEnabled(false);
}

bool TAffiliate::SavePreservation() {
    if (ui_->MemoX->IsEmpty()) return true;
    const std::optional<std::string> text = ReadText();
    if (!text) return false;
    if (const WriteOutcome saved = backup_.Save(*text); !saved.Ok()) {
        platform::ShowMessage(this, BackupFailedMessage(backup_.GenerationPath(0), saved.error));
        return false;
    }
    return true;
}

}  // namespace tabiro
