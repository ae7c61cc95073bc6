// The check before sending in the window: the panel docked below the text area, opened and
// closed by "送信前チェック" (menu 整形, F7). The list is made again after each pause in typing,
// and only while the panel is open, so typing never waits for it.
#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/send_check_panel.h"
#include "ui_affiliate.h"

namespace tabiro {

void TAffiliate::SetUpSendCheck(QMenu* menu) {
    SendCheckPanel::Hooks hooks;
    // The check only looks: a reading being composed stays shown (set aside and given back, it
    // would count as two changes and start the pause again, a run every pause while composing).
    hooks.readText = [this]() -> std::optional<std::string> {
        cp932::Encoded encoded = ui_->MemoX->CommittedBytes();
        if (encoded.error) return ReadText();  // which tells what cannot be read
        return std::move(encoded.bytes);
    };
    hooks.select = [this](std::string_view text, std::size_t offset, std::size_t length) {
        ui_->MemoX->SelectBytes(text, offset, length);
    };
    hooks.apply = [this](const std::function<std::string(std::string_view)>& rewrite) {
        RunWholeTextCommand(rewrite);
    };
    hooks.show = [this](std::string_view bytes) { return FromSjis(bytes, &ui_->MemoX->Foreign()); };
    hooks.choiceChanged = [this] {
        sendCheckKinds_ = CheckKindsList(sendCheck_->Kinds());
        sendCheckFixQuoted_ = sendCheck_->FixQuoted() ? "1" : "0";
    };
    hooks.foreign = &ui_->MemoX->Foreign();
    hooks.signature = [this] { return ProfileOf(reply_).signature; };
    sendCheck_ = new SendCheckPanel(std::move(hooks), this);

    auto* dock = new QDockWidget(QStringLiteral("送信前チェック"), this);
    dock->setObjectName(QStringLiteral("dockSendCheck"));
    dock->setWidget(sendCheck_);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();

    QAction* action = dock->toggleViewAction();
    action->setObjectName(QStringLiteral("mnuSendCheck"));
    action->setText(QStringLiteral("送信前チェック"));
    action->setShortcut(Qt::Key_F7);
    action->setStatusTip(QStringLiteral(
        "送る前に、機種依存文字・行の幅・表記の混在・個人情報・敬称・返信の形を一覧にします"));
    menu->addSeparator();
    menu->addAction(action);
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (!shown) return;
        // The choice kept in the settings, and the reflow's width.
        const std::optional<CheckKinds> kinds = ParseCheckKinds(sendCheckKinds_);
        const std::optional<int> width = ParseReflowWidth(reflowWidth_);
        sendCheck_->SetOptions(kinds.value_or(CheckKinds::All()), sendCheckFixQuoted_ == "1",
                               width.value_or(kReflowDefaultWidth));
        sendCheck_->Refresh();
    });
    connect(ui_->MemoX, &MemoEdit::contentChanged, this, [this] {
        if (sendCheck_->isVisible()) sendCheck_->TextChanged();
    });
}

}  // namespace tabiro
