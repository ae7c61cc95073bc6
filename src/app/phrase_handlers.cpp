// Stock phrases, emoticons, the greeting and the font size of the text area.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTime>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "commands/phrases.h"
#include "text/sjis.h"
#include "ui_affiliate.h"

namespace tabiro {

void TAffiliate::ConnectPhrases() {
    const auto rows = PhraseRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto* button = findChild<QAbstractButton*>(
            QString::fromLatin1(rows[row].button.data(), rows[row].button.size()));
        connect(button, &QAbstractButton::clicked, this, [this, row] { PhraseClick(row); });
    }
    for (int slot = 0; slot < 6; ++slot) {
        connect(emoticonButtons_[static_cast<std::size_t>(slot)], &QAbstractButton::clicked, this,
                [this, slot] { EmoticonClick(slot); });
    }
    emoticonSlots_ = EmoticonTexts(EmoticonSet::Default);
    connect(ui_->cmdAisatu, &QAbstractButton::clicked, this, &TAffiliate::cmdAisatuClick);
    // Only the user's changes of the box set the font: a pick from its list or typing in it,
    // not the program setting its text from the settings or putting it right before a save.
    connect(ui_->cmbSize, &QComboBox::textActivated, this, &TAffiliate::cmbSizeChange);
    connect(ui_->cmbSize->lineEdit(), &QLineEdit::textEdited, this, &TAffiliate::cmbSizeChange);
}

void TAffiliate::InsertPhrase(std::string text) {
    if (ui_->chkCRLF->isChecked()) text += "\r\n";
    RecordInPlaceChange([&] { InsertAtCaret(text); });
}

void TAffiliate::PhraseClick(std::size_t row) {
    const PhraseRow& phrase = PhraseRows()[row];
    const bool shift = platform::ShiftHeld();
    const bool ctrl = platform::CtrlHeld();
    InsertPhrase(PhraseForKeys(phrase, shift, ctrl));
}

void TAffiliate::EmoticonClick(int slot) {
    // The caption as last refreshed, whatever keys are held now.
    InsertPhrase(emoticonSlots_[static_cast<std::size_t>(slot)]);
}

void TAffiliate::ApplyEmoticonSet() {
    const bool shift = platform::ShiftHeld();
    const bool ctrl = platform::CtrlHeld();
    emoticonSlots_ = EmoticonTexts(EmoticonSetForKeys(shift, ctrl));
    for (std::size_t slot = 0; slot < emoticonButtons_.size(); ++slot) {
        QAbstractButton* button = emoticonButtons_[slot];
        const QString text = FromSjis(emoticonSlots_[slot]);
        if (button->text() == text) continue;
        button->setText(text);
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
}

void TAffiliate::cmdAisatuClick() { InsertPhrase(GreetingForHour(QTime::currentTime().hour())); }

void TAffiliate::cmbSizeChange() {
    const int size = ValInt(ui_->cmbSize->currentText().toStdString());
    if (size <= 0) return;  // no font has that size; the box is put right when it is saved
    QFont font = ui_->MemoX->font();
    font.setPointSize(size);
    ui_->MemoX->setFont(font);
}

}  // namespace tabiro
