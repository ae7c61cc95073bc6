// The line commands of the panel: prefixes and indentation, the replacement rows, line
// deletion, the conditional replacement, counting, search and number stepping.
#include <QCheckBox>
#include <QLineEdit>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/window_messages.h"
#include "commands/conditional.h"
#include "commands/counting.h"
#include "commands/line_deletion.h"
#include "commands/line_edits.h"
#include "commands/messages.h"
#include "text/sjis.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

// Built once at program start from the shared message texts.
const QString kNothingToConvert = Utf8Message(messages::kNothingToConvert);
const QString kNothingToSearch = Utf8Message(messages::kNothingToSearch);
const QString kNoTarget = Utf8Message(messages::kNoTarget);

using platform::CtrlHeld;
using platform::ShiftHeld;

}  // namespace

void TAffiliate::ConnectLineCommands() {
    const std::pair<QAbstractButton*, void (TAffiliate::*)()> buttons[] = {
        {ui_->cmd_ADDx, &TAffiliate::cmd_ADDxClick},
        {ui_->cmd_ADDy, &TAffiliate::cmd_ADDyClick},
        {ui_->cmdCut, &TAffiliate::cmdCutClick},
        {ui_->cmdPTAB, &TAffiliate::cmdPTABClick},
        {ui_->cmdMTAB, &TAffiliate::cmdMTABClick},
        {ui_->cmdArrangesCopies, &TAffiliate::cmdArrangesCopiesClick},
        {ui_->cmd_DelGyoContains, &TAffiliate::cmd_DelGyoContainsClick},
        {ui_->cmd_DelGyoIzen, &TAffiliate::cmd_DelGyoIzenClick},
        {ui_->cmd_DelGyoBubun, &TAffiliate::cmd_DelGyoBubunClick},
        {ui_->cmdEndDel, &TAffiliate::cmdEndDelClick},
        {ui_->cmd_CdChange, &TAffiliate::cmd_CdChangeClick},
        {ui_->cmd_TxtCount, &TAffiliate::cmd_TxtCountClick},
        {ui_->cmdCountUp, &TAffiliate::cmdCountUpClick},
        {ui_->cmdCountDw, &TAffiliate::cmdCountDwClick},
        {ui_->cmdScan, &TAffiliate::cmdScanClick},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QAbstractButton::clicked, this, handler);
    }
    // The fourteen buttons of the replacement rows share one body.
    for (int row = 1; row <= 7; ++row) {
        const ReplacementRowControls& controls =
            replacementRows_[static_cast<std::size_t>(row - 1)];
        connect(controls.forward, &QAbstractButton::clicked, this,
                [this, row] { RunReplacementRow(row, ReplaceDirection::Forward); });
        connect(controls.reverse, &QAbstractButton::clicked, this,
                [this, row] { RunReplacementRow(row, ReplaceDirection::Reverse); });
    }
}

// Prefixes, suffixes and indentation: no snapshot, fields used as typed, empty or not.

void TAffiliate::cmd_ADDxClick() {
    // An empty optional from FieldBytes ends the command before the text is touched.
    const auto prefix = FieldBytes(ui_->txt_ADDx);
    if (!prefix) return;
    // The check box is read once, before the rewrite, and passed as keepBlank.
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RewriteWholeText([&](std::string_view text) { return PrefixLines(text, *prefix, keepBlank); });
}

void TAffiliate::cmd_ADDyClick() {
    const auto suffix = FieldBytes(ui_->txt_ADDy);
    if (!suffix) return;
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RewriteWholeText([&](std::string_view text) { return SuffixLines(text, *suffix, keepBlank); });
}

// The mark comes from the same field the prefix command uses.
void TAffiliate::cmdCutClick() {
    const auto mark = FieldBytes(ui_->txt_ADDx);
    if (!mark) return;
    RewriteWholeText([&](std::string_view text) { return CutLinesAt(text, *mark); });
}

void TAffiliate::cmdPTABClick() {
    // Shift indents with four spaces instead of a tab.
    const std::string_view indent = ShiftHeld() ? "    " : "\t";
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    // The selection is read as byte offsets before the rewrite, so the function sees where it was.
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    RewriteWholeText([&](std::string_view text) {
        return IndentLines(text, indent, sel.start, sel.length, keepBlank);
    });
}

void TAffiliate::cmdMTABClick() {
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    RewriteWholeText(
        [&](std::string_view text) { return OutdentLines(text, sel.start, sel.length); });
}

void TAffiliate::cmdArrangesCopiesClick() {
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    RewriteWholeText(
        [&](std::string_view text) { return DoubleLines(text, sel.start, sel.length); });
}

// Replacement rows.

void TAffiliate::RunReplacementRow(int row, ReplaceDirection direction) {
    const auto& [left, right, escapes, forward, reverse] =
        replacementRows_.at(static_cast<std::size_t>(row - 1));
    // An empty left field shows the message and stops; the right field may be empty.
    if (!RequireField(left, kNothingToConvert)) return;
    ReplacementRow texts;
    // Both fields are read into texts, and a failure on either one ends the command.
    for (auto [field, bytes] : {std::pair{left, &texts.left}, std::pair{right, &texts.right}}) {
        auto value = FieldBytes(field);
        if (!value) return;
        *bytes = std::move(*value);
    }
    texts.escapes = escapes->isChecked();
    // Shift, read at click time, makes the match ignore case.
    const bool ignoreCase = ShiftHeld();
    RunWholeTextCommand([&](std::string_view text) {
        return ApplyReplacementRow(text, texts, direction, ignoreCase);
    });
}

// Line deletion.

void TAffiliate::cmd_DelGyoContainsClick() {
    if (!RequireField(ui_->txt_DelGyoContains, kNothingToConvert)) return;
    const auto word = FieldBytes(ui_->txt_DelGyoContains, ui_->chk_EscContains->isChecked());
    if (!word) return;
    const bool ignoreCase = ShiftHeld();
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RunWholeTextCommand([&](std::string_view text) {
        return DeleteLinesContaining(text, *word, ignoreCase, keepBlank);
    });
}

void TAffiliate::CutAroundWord(CutAroundWordFunction cut) {
    if (!RequireField(ui_->txt_DelGyoBubun, kNothingToConvert)) return;
    const auto word = FieldBytes(ui_->txt_DelGyoBubun, ui_->chk_EscBubun->isChecked());
    if (!word) return;
    // Both flags are read at click time: Shift sets dropWord and Ctrl sets ignoreCase.
    const bool dropWord = ShiftHeld();
    const bool ignoreCase = CtrlHeld();
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RunWholeTextCommand(
        [&](std::string_view text) { return cut(text, *word, dropWord, ignoreCase, keepBlank); });
}

// The two cut commands share one field and one body; only the cutting function differs.
void TAffiliate::cmd_DelGyoIzenClick() { CutAroundWord(CutBeforeWord); }

void TAffiliate::cmd_DelGyoBubunClick() { CutAroundWord(CutAfterWord); }

void TAffiliate::cmdEndDelClick() {
    if (!RequireField(ui_->txt_EndDel, kNothingToConvert)) return;
    const auto tail = FieldBytes(ui_->txt_EndDel);
    if (!tail) return;
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RunWholeTextCommand(
        [&](std::string_view text) { return StripLineEnds(text, *tail, keepBlank); });
}

// Conditional replacement.

void TAffiliate::cmd_CdChangeClick() {
    // The condition and the original must be filled; the two replacement fields may be empty.
    if (!RequireField(ui_->txt_CdChangeCondition, kNothingToSearch)) return;
    if (!RequireField(ui_->txt_CdChangeMoto, kNothingToConvert)) return;
    const std::pair<QLineEdit*, QCheckBox*> fields[] = {
        {ui_->txt_CdChangeCondition, ui_->chk_CdChangeCondition},
        {ui_->txt_CdChangeMoto, ui_->chk_CdChangeMoto},
        {ui_->txt_CdChange1, ui_->chk_CdChange1},
        {ui_->txt_CdChange2, ui_->chk_CdChange2},
    };
    // words keeps the order of fields and is passed to ConditionalReplace in that order.
    std::array<std::string, 4> words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto value = FieldBytes(fields[i].first, fields[i].second->isChecked());
        if (!value) return;
        words[i] = std::move(*value);
    }
    const bool ignoreCase = ShiftHeld();
    const bool keepBlank = ui_->chk_AddAll->isChecked();
    RunWholeTextCommand([&](std::string_view text) {
        return ConditionalReplace(text, words[0], words[1], words[2], words[3], ignoreCase,
                                  keepBlank);
    });
}

// Counting, stepping and search: none of them takes a snapshot.

void TAffiliate::cmd_TxtCountClick() {
    if (!RequireField(ui_->txt_TxtCount, kNoTarget)) return;
    const auto word = FieldBytes(ui_->txt_TxtCount, ui_->chk_TxtCount->isChecked());
    if (!word) return;
    const bool ignoreCase = ShiftHeld();
    const std::optional<std::string> text = ReadText();
    if (!text) return;
    // Counts in the text as read, which changes nothing.
    const std::size_t n = CountOccurrences(*text, *word, ignoreCase);
    platform::ShowMessage(
        this, n > 0 ? QStringLiteral("対象文字列数は「 %1 」です！").arg(n) : kNoTarget);
}

void TAffiliate::StepNumbersBy(int sign, const QString& emptyStepMessage) {
    // An empty text is reported before the step field is checked.
    if (ui_->MemoX->IsEmpty()) {
        platform::ShowMessage(this, kNothingToConvert);
        return;
    }
    if (!RequireField(ui_->txt_ChangeInc, emptyStepMessage)) return;
    const auto field = FieldBytes(ui_->txt_ChangeInc);
    if (!field) return;
    // Negated in 32 bits, as the step is a 32-bit value.
    const auto step = static_cast<std::int32_t>(static_cast<std::uint32_t>(ValInt(*field)) *
                                                static_cast<std::uint32_t>(sign));
    const bool skipOperators = ui_->chkNoOperator->isChecked();
    RewriteWholeText([&](std::string_view text) { return StepNumbers(text, step, skipOperators); });
}

void TAffiliate::cmdCountUpClick() { StepNumbersBy(1, Utf8Message(messages::kNoIncrement)); }

void TAffiliate::cmdCountDwClick() { StepNumbersBy(-1, Utf8Message(messages::kNoDecrement)); }

void TAffiliate::cmdScanClick() {
    // Shift or Ctrl starts the search again from the top.
    if (ShiftHeld() || CtrlHeld()) searchPosition_ = 0;
    const auto word = FieldBytes(ui_->txtScan);
    const std::optional<std::string> text = ReadText();
    if (!word || !text) return;
    // p is 1-based and 0 means not found, which is why the selection starts at p - 1.
    const std::size_t p = SjisPos(*text, *word, static_cast<std::size_t>(searchPosition_));
    if (p == 0) {
        // When nothing is found, the next search starts over and the field turns yellow.
        searchPosition_ = 0;
        panelTickCounter_ = 0;
        platform::SetBackground(ui_->txtScan, Qt::yellow);
        return;
    }
    ui_->MemoX->setFocus();
    ui_->MemoX->SelectBytes(*text, p - 1, word->size());
    ++searchPosition_;
}

}  // namespace tabiro
