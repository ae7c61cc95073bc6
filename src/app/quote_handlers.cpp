// The quotation buttons "> 追加", "> 削除" and "> ".
#include <QStatusBar>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "commands/quote.h"
#include "ui_affiliate.h"

namespace tabiro {

// The lines left unquoted for a skip word are marked, and the status bar tells how many and
// why, so that one left by mistake ("お客様からのご要望により…") is seen at once.
void TAffiliate::cmd_ADDClick() {
    const bool quoteBlankLines = ui_->chk_AddAll->isChecked();
    std::vector<MemoEdit::ByteSelection> skipped;
    RunWholeTextCommand([&](std::string_view text) {
        QuoteResult quoted = QuoteLinesTellingSkipped(text, quoteBlankLines);
        skipped.clear();
        for (const QuoteResult::Line& line : quoted.skipped) {
            skipped.push_back({line.offset, line.length});
        }
        return std::move(quoted.text);
    });
    if (skipped.empty()) {
        statusBar()->clearMessage();
        return;
    }
    if (const std::optional<std::string> text = ReadText()) {
        ui_->MemoX->MarkBytes(*text, skipped);
    }
    statusBar()->showMessage(
        QStringLiteral("%1 行は「様」や挨拶を含むため引用しませんでした").arg(skipped.size()));
}

void TAffiliate::cmd_DELClick() { RunWholeTextCommand(UnquoteLines); }

void TAffiliate::cmd_KUClick() {
    const bool shift = platform::ShiftHeld();
    const bool ctrl = platform::CtrlHeld();
    RecordInPlaceChange([&] { InsertAtCaret(QuoteMarkForKeys(shift, ctrl)); });
}

}  // namespace tabiro
