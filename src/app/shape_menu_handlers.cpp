// The menu "整形": rewrapping quoted text, quotation levels and the characters that break in
// ISO-2022-JP mail. Each item is one step of the history, like the panel's commands.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <set>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "commands/mail_safety.h"
#include "commands/messages.h"
#include "commands/quote_levels.h"
#include "commands/reflow.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

// A line per kind found, with its count.
QString KindCounts(const std::vector<MailUnsafe>& found) {
    // Builds one line per kind with a nonzero count, in the order of the kind values; the index is
    // cast back to the kind to fetch its name. For example, counts of {2, 0, 1} give two lines,
    // ending in ": 2" and ": 1". Nothing found gives an empty string.
    QString lines;
    const auto counts = CountByKind(found);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        const std::string_view name = MailUnsafeKindName(static_cast<MailUnsafeKind>(k));
        lines += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                 QStringLiteral(": %1\n").arg(counts[k]);
    }
    return lines;
}

}  // namespace

// The object name lets findChild locate the action, and the status tip becomes the hint shown in
// the status bar.
void TAffiliate::AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                             const QString& hint, void (TAffiliate::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, handler);
}

void TAffiliate::SetUpShapeMenu() {
    auto* menu = new QMenu(QStringLiteral("整形(&S)"), ui_->menubar);
    menu->setObjectName(QStringLiteral("mnuShape"));
    // Inserting the menu before Help's action puts it just left of Help in the menu bar.
    ui_->menubar->insertMenu(ui_->mnuHelp->menuAction(), menu);
    // Binds `menu`, so each item below names only its own parts.
    const auto add = [&](const char* name, const QString& caption, const QString& hint,
                         void (TAffiliate::*handler)()) {
        AddMenuItem(menu, name, caption, hint, handler);
    };
    add("mnuReflow", QStringLiteral("折り返し整形…"),
        QStringLiteral("選んだ行（選ばなければ全体）を、禁則を守って指定の幅で折り返し直します"),
        &TAffiliate::mnuReflowClick);
    add("mnuUnwrap", QStringLiteral("段落を1行に"),
        QStringLiteral("選んだ行（選ばなければ全体）の段落をそれぞれ1行にします（フォームやチャット"
                       "に貼るとき）"),
        &TAffiliate::mnuUnwrapClick);
    menu->addSeparator();
    add("mnuUnquoteAll", QStringLiteral("引用を全て外す"),
        QStringLiteral("すべての行から引用記号（>、＞、| ）を全段外します"),
        &TAffiliate::mnuUnquoteAllClick);
    add("mnuNormalizeQuotes", QStringLiteral("引用記号を統一"),
        QStringLiteral("各行の引用記号を段ごとに「> 」にそろえます"),
        &TAffiliate::mnuNormalizeQuotesClick);
    menu->addSeparator();
    add("mnuMailCheck", QStringLiteral("機種依存文字チェック"),
        QStringLiteral("ISO-2022-JP のメールで化ける文字を数え、最初の一つを選びます"),
        &TAffiliate::mnuMailCheckClick);
    add("mnuMailSafe", QStringLiteral("機種依存文字を置換"),
        QStringLiteral("機種依存文字をメールで化けない形に置き換えます（①→(1)、㈱→(株)、ｶﾞ→ガ）"),
        &TAffiliate::mnuMailSafeClick);
    // The reply items and the send check are appended to this same menu, in this order, after the
    // mail items.
    SetUpReplyItems(menu);
    SetUpSendCheck(menu);
    statusBar();  // where the hints show
}

// Asks for the width and the hang setting in one dialog; a cancelled dialog changes nothing.
void TAffiliate::mnuReflowClick() {
    const std::optional<platform::TextAndCheck> answer = platform::AskTextAndCheck(
        this, QStringLiteral("折り返し整形"), QStringLiteral("幅（10～1000 桁、全角文字は 2 桁）:"),
        QString::fromStdString(reflowWidth_), QStringLiteral("句読点のぶら下げ"),
        reflowHang_ == "1");
    if (!answer) return;
    const bool hang = answer->checked;
    // The hang choice is stored even when the width turns out to be invalid, since this line comes
    // before the check.
    reflowHang_ = hang ? "1" : "0";
    // The answer is trimmed first, so " 72 " is parsed as "72", and the stored width becomes "72".
    const std::optional<int> width = ParseReflowWidth(answer->text.trimmed().toStdString());
    if (!width) {
        platform::ShowMessage(this, QString::fromUtf8(messages::kReflowWidthRange.data(),
                                                      messages::kReflowWidthRange.size()));
        return;
    }
    reflowWidth_ = std::to_string(*width);
    // The selection is read before the rewrite starts, and its bytes are passed with the width to
    // ReflowText.
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    RunWholeTextCommand([&](std::string_view text) {
        return ReflowText(text, *width, sel.start, sel.length, hang);
    });
}

void TAffiliate::mnuUnwrapClick() {
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    RunWholeTextCommand(
        [&](std::string_view text) { return UnwrapParagraphs(text, sel.start, sel.length); });
}

// The command functions are passed directly as the rewrite, because they take the text and return
// the new text.
void TAffiliate::mnuUnquoteAllClick() { RunWholeTextCommand(UnquoteAllLines); }

void TAffiliate::mnuNormalizeQuotesClick() { RunWholeTextCommand(NormalizeQuoteMarks); }

void TAffiliate::mnuMailCheckClick() {
    const std::optional<std::string> text = ReadText();
    // Text that cannot be read ends the command without a message.
    if (!text) return;
    const std::vector<MailUnsafe> found = FindMailUnsafe(*text, &Memo()->Foreign());
    if (found.empty()) {
        platform::ShowMessage(this, QStringLiteral("機種依存文字はありません。"));
        return;
    }
    // The text area takes the focus first, so the selection made on the next line shows. The
    // offset and length refer to the same text that was read above.
    ui_->MemoX->setFocus();
    ui_->MemoX->SelectBytes(*text, found.front().offset, found.front().length);
    platform::ShowMessage(
        this, QStringLiteral("機種依存文字が %1 個あります（最初の一つを選びました）。\n")
                      .arg(found.size()) +
                  KindCounts(found));
}

void TAffiliate::mnuMailSafeClick() {
    std::vector<MailUnsafe> kept;
    std::vector<std::string> keptCharacters;  // each character without a safe form, once
    // The lambda fills `kept` and `keptCharacters` as a side effect. The offsets in `kept` are
    // taken in `safe.text`, so the characters are cut from the rewritten text.
    RunWholeTextCommand([&](std::string_view text) {
        MailSafeResult safe = MakeMailSafe(text, &Memo()->Foreign());
        kept = std::move(safe.kept);
        std::set<std::string> listed;
        for (const MailUnsafe& k : kept) {
            std::string bytes = safe.text.substr(k.offset, k.length);
            // The set lets each character be listed only once, in the order it first appears.
            if (listed.insert(bytes).second) keptCharacters.push_back(std::move(bytes));
        }
        return std::move(safe.text);
    });
    // When every character could be replaced, no message is shown.
    if (kept.empty()) return;
    QString list;
    for (const std::string& bytes : keptCharacters) {
        // The kept bytes are Shift_JIS, so they are shown through the text area's table of
        // characters beyond the code page.
        list += FromSjis(bytes, &ui_->MemoX->Foreign()) + QStringLiteral(" ");
    }
    platform::ShowMessage(this, QStringLiteral("次の文字は置き換えられませんでした。\n") + list +
                                    QStringLiteral("\n") + KindCounts(kept));
}

}  // namespace tabiro
