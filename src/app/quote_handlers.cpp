// The quotation buttons "> 追加", "> 削除" and "> ".
#include "app/affiliate.h"
#include "app/platform.h"
#include "commands/quote.h"
#include "ui_affiliate.h"

namespace tabiro {

void TAffiliate::cmd_ADDClick() {
    const bool quoteBlankLines = ui_->chk_AddAll->isChecked();
    RunWholeTextCommand([&](std::string_view text) { return QuoteLines(text, quoteBlankLines); });
}

void TAffiliate::cmd_DELClick() { RunWholeTextCommand(UnquoteLines); }

void TAffiliate::cmd_KUClick() {
    const bool shift = platform::ShiftHeld();
    const bool ctrl = platform::CtrlHeld();
    RecordInPlaceChange([&] { InsertAtCaret(QuoteMarkForKeys(shift, ctrl)); });
}

}  // namespace tabiro
