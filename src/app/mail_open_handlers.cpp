// A received message (.eml) opened or dropped: the start of a reply to it, its body handed to
// the check before sending so that a changed quotation is found.
#include <QStatusBar>
#include <string>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/send_check_panel.h"
#include "mail/received_message.h"
#include "mail/reply_start.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "ui_affiliate.h"

namespace tabiro {

bool TAffiliate::StartReplyFromMessage(std::string_view bytes, bool keepBackupFirst) {
    const auto read = mail::ReadReceivedMessage(bytes);
    if (const auto* refused = std::get_if<mail::NotMail>(&read)) {
        platform::ShowMessage(this, QString::fromStdString(refused->reason.japanese) +
                                        QStringLiteral("\nテキストはそのままです。"));
        return false;
    }
    if (keepBackupFirst && !SavePreservation()) return false;
    const mail::ReceivedMessage& message = std::get<mail::ReceivedMessage>(read);
    const std::string pattern = FromSjis(reply_.attribution).toStdString();
    const int offset =
        mail::LocalOffsetMinutes(message.date ? message.date->unixSeconds : std::int64_t{0});
    QString start = QString::fromStdString(mail::ReplyStart(message, pattern, offset));
    start.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!RecordInPlaceChange([&] { ui_->MemoX->SetPlainText(start); })) return false;

    // The body as the commands see the text, its characters beyond the code page taking the
    // codes the reply's copy of them took.
    cp932::Encoded received = cp932::EncodeFromUtf8(ToCrLf(message.body), &ui_->MemoX->Foreign());
    sendCheck_->SetReceivedText(received.error ? std::nullopt
                                               : std::optional(std::move(received.bytes)));
    QStringList notes;
    for (const mail::Note& note : mail::ReadingNotes(message)) {
        notes << QString::fromStdString(note.japanese);
    }
    if (notes.isEmpty()) {
        statusBar()->clearMessage();
    } else {
        statusBar()->showMessage(notes.join(QStringLiteral("　")));
    }
    UpdateHistoryButtons();
    ui_->MemoX->setFocus();
    return true;
}

}  // namespace tabiro
