// The reply items of the menu "整形": "引用を整理" (the quotation without the senders'
// signatures and old levels), "返信の書き出しと結び" (the address, greeting, closing and
// signature around it) and their settings. Each change is one step of the history.
#include <QDate>
#include <QMenu>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/reply_settings_dialog.h"
#include "commands/quote_tidy.h"
#include "commands/reply_frame.h"
#include "ui_affiliate.h"

namespace tabiro {

void TAffiliate::SetUpReplyItems(QMenu* menu) {
    menu->addSeparator();
    AddMenuItem(
        menu, "mnuTidyQuote", QStringLiteral("引用を整理"),
        QStringLiteral(
            "引用から差出人の署名を除き、古い段を「（以前の引用は省略）」の 1 行にまとめます"),
        &TAffiliate::mnuTidyQuoteClick);
    AddMenuItem(menu, "mnuReplyFrame", QStringLiteral("返信の書き出しと結び"),
                QStringLiteral("引用の上に宛名・挨拶・名乗りを、下に結びと署名を書きます"),
                &TAffiliate::mnuReplyFrameClick);
    AddMenuItem(
        menu, "mnuReplySettings", QStringLiteral("返信の設定…"),
        QStringLiteral("名乗りと署名に使う名前・会社名・署名、文体、残す引用の深さを設定します"),
        &TAffiliate::mnuReplySettingsClick);
}

std::string* TAffiliate::ReplySetting(std::string_view key) {
    if (key == "QuoteDepth") return &reply_.quoteDepth;
    if (key == "ReplyName") return &reply_.name;
    if (key == "ReplyCompany") return &reply_.company;
    if (key == "ReplySignature") return &reply_.signature;
    if (key == "ReplyStyle") return &reply_.style;
    if (key == "ReplyAttribution") return &reply_.attribution;
    return nullptr;
}

bool TAffiliate::EditReplySettings() {
    ReplySettingsDialog dialog(reply_, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    reply_ = dialog.Settings();
    return true;
}

void TAffiliate::mnuTidyQuoteClick() {
    const int depth = QuoteDepthOf(reply_);
    RunWholeTextCommand([depth](std::string_view text) { return TidyQuotation(text, depth); });
}

void TAffiliate::mnuReplyFrameClick() {
    // The first use asks for the writer's name first.
    if (reply_.name.empty() && !EditReplySettings()) return;
    const QDate today = QDate::currentDate();
    const CalendarDate date{today.year(), today.month(), today.day()};
    const ReplyProfile profile = ProfileOf(reply_);
    std::optional<FramedReply> framed;
    RunWholeTextCommand([&](std::string_view text) {
        framed = FrameReply(text, profile, date);
        return framed->text;
    });
    if (!framed) return;
    ui_->MemoX->setFocus();
    ui_->MemoX->SelectBytes(framed->text, framed->selectionStart, framed->selectionLength);
}

void TAffiliate::mnuReplySettingsClick() { EditReplySettings(); }

}  // namespace tabiro
