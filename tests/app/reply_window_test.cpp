// The reply items of the menu "整形" driven offscreen: a four-level business thread tidied and
// framed, each a step of the history, and the dialog "返信の設定…" that the first use opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/reply_settings_dialog.h"
#include "io/file_io.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using ReplyWindowTest = WindowFixture;

// Converts a UTF-8 literal to Shift_JIS bytes with CRLF line ends, the form compared against the
// memo, so every expected text in this file goes through it.
std::string Sjis(std::string_view utf8) { return ToCrLf(SjisFromUtf8(utf8)); }

// Finds a menu item by object name under the menu "mnuShape"; it returns null when either the menu
// or the item is absent, so callers can ASSERT_NE before triggering it.
QAction* Item(TAffiliate& window, const char* name) {
    auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("mnuShape"));
    return menu == nullptr ? nullptr : menu->findChild<QAction*>(QString::fromLatin1(name));
}

// Answers the next dialog "返信の設定" when it shows: `fill` gets it, or it is cancelled.
void AnswerSettingsDialog(std::function<void(ReplySettingsDialog&)> fill, bool* shown) {
    // A zero-delay timer runs inside the modal dialog's own event loop, so it must be queued
    // before the trigger that opens the dialog; queued after, it would find no active modal
    // widget.
    QTimer::singleShot(0, [fill = std::move(fill), shown] {
        auto* dialog = qobject_cast<ReplySettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *shown = true;
        // An empty function stands for a cancel: the dialog is rejected without any field filled.
        if (!fill) {
            dialog->reject();
            return;
        }
        fill(*dialog);
        dialog->accept();
    });
}

void FillAsSato(ReplySettingsDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("txtReplyName"))->setText(QStringLiteral("佐藤"));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtReplyCompany"))
        ->setText(QStringLiteral("株式会社テスト"));
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtReplySignature"))
        ->setPlainText(
            QStringLiteral("──────────────\n株式会社テスト 営業部\n佐藤 花子\nTEL 03-9876-5432\n"
                           "sato@test.example.jp\n──────────────"));
}

// A real shape of thread: the latest message quoted once, three older ones below it, each with
// its writer's signature.
constexpr const char* kThread =
    "> 株式会社テスト\n> 佐藤様\n> \n> お世話になっております。\n> 株式会社サンプルの山田です。\n> "
    "\n"
    "> 先日ご依頼いただいたお見積りの件、添付のとおりお送りいたします。\n"
    "> ご不明な点がございましたらお知らせください。\n> \n> ━━━━━━━━━━━━━━━━━━━━\n"
    "> 株式会社サンプル 営業部 部長 山田太郎\n> 〒100-0001 東京都千代田区千代田1-1\n"
    "> TEL 03-1234-5678 / FAX 03-1234-5679\n> Mail: yamada@sample.example.jp\n"
    "> ━━━━━━━━━━━━━━━━━━━━\n> \n"
    "> > 山田様\n> > \n> > お世話になっております。株式会社テストの佐藤です。\n"
    "> > 下記の条件でお見積りをお願いできますでしょうか。\n> > \n> > --\n"
    "> > 株式会社テスト 営業部\n> > 佐藤 花子\n> > \n"
    "> > > 佐藤様\n> > > \n> > > ご連絡ありがとうございます。仕様書を拝見しました。\n> > > \n"
    "> > > -- \n> > > 山田太郎\n> > > \n"
    "> > > > 山田様\n> > > > 仕様書をお送りします。\n> > > > --\n> > > > 佐藤 花子\n";

// The frame comes first, while the sender's signature is still in the quotation to read.
TEST_F(ReplyWindowTest, AFourLevelThreadBecomesAReplyInTwoSteps) {
    TAffiliate& window = Open();
    const std::string thread = Sjis(kThread);
    window.Memo()->SetBytes(thread);
    for (const char* name : {"mnuTidyQuote", "mnuReplyFrame", "mnuReplySettings"}) {
        ASSERT_NE(Item(window, name), nullptr) << name;
        EXPECT_FALSE(Item(window, name)->statusTip().isEmpty()) << name;
    }
    bool shown = false;
    AnswerSettingsDialog(FillAsSato, &shown);
    Item(window, "mnuReplyFrame")->trigger();
    EXPECT_TRUE(shown);  // the first use asks for the writer first
    const std::string head = Sjis(
        "株式会社サンプル\n営業部 部長 山田太郎様\n\nお世話になっております。\n"
        "株式会社テストの佐藤です。\n\n");
    const std::string closing = Sjis(
        "\n引き続きよろしくお願いいたします。\n\n──────────────\n株式会社テスト 営業部\n"
        "佐藤 花子\nTEL 03-9876-5432\nsato@test.example.jp\n──────────────\n");
    // The framed text is the head, an empty line (CRLF CRLF), the thread as first set, then the
    // closing, which begins with its own line end.
    const std::string framed = head + "\r\n\r\n" + thread + closing;
    EXPECT_EQ(cp932::DecodeToUtf8(MemoBytes()), cp932::DecodeToUtf8(framed));
    // Nothing left to fill in: the caret waits where the answer goes.
    EXPECT_EQ(window.Memo()->Selection().start, head.size());
    EXPECT_EQ(window.Memo()->Selection().length, 0u);

    // Tidying after framing changes only the quotation: the sender's signature block and the third
    // and fourth levels give way to one omission line at level two, while the head and closing
    // stay as framed.
    Item(window, "mnuTidyQuote")->trigger();
    const std::string tidied = Sjis(
        "> 株式会社テスト\n> 佐藤様\n> \n> お世話になっております。\n> "
        "株式会社サンプルの山田です。\n> \n"
        "> 先日ご依頼いただいたお見積りの件、添付のとおりお送りいたします。\n"
        "> ご不明な点がございましたらお知らせください。\n> \n"
        "> > 山田様\n> > \n> > お世話になっております。株式会社テストの佐藤です。\n"
        "> > 下記の条件でお見積りをお願いできますでしょうか。\n> > \n"
        "> > （以前の引用は省略）\n");
    EXPECT_EQ(cp932::DecodeToUtf8(MemoBytes()),
              cp932::DecodeToUtf8(head + "\r\n\r\n" + tidied + closing));

    // Only when the variable names a file is the window resized, its pending events run and a
    // picture saved there; the checks do not depend on it.
    if (const char* shot = std::getenv("TABIRO_REPLY_SCREENSHOT")) {
        window.resize(900, 820);
        QApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(shot));
    }

    // The timer handler is run by hand before each Undo; two undos then step back through the
    // framed text to the thread as first set.
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), framed);
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), thread);
}

TEST_F(ReplyWindowTest, TheSettingsAreKeptAndTheFirstMarkerIsSelected) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes(Sjis("よろしく"));
    bool shown = false;
    // Cancelling the dialog the first use opens leaves both the text and the history position
    // untouched.
    AnswerSettingsDialog(nullptr, &shown);  // cancelled: nothing happens
    Item(window, "mnuReplyFrame")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(MemoBytes(), Sjis("よろしく"));
    EXPECT_EQ(window.HistoryPosition(), 0);

    shown = false;
    AnswerSettingsDialog(
        [](ReplySettingsDialog& dialog) {
            FillAsSato(dialog);
            // Style index 1 and a depth of 1 come back below as ReplyStyle=1 and QuoteDepth=1 in
            // the written file.
            dialog.findChild<QComboBox*>(QStringLiteral("cmbReplyStyle"))->setCurrentIndex(1);
            dialog.findChild<QSpinBox*>(QStringLiteral("spnQuoteDepth"))->setValue(1);
        },
        &shown);
    Item(window, "mnuReplySettings")->trigger();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(window.close());
    // The close has written tabiro.ini in Shift_JIS with CRLF; the signature's line breaks are
    // stored as backslash and n, so the value stays on one line.
    const std::optional<std::string> settings = ReadWholeFile(folder_ / "tabiro.ini");
    ASSERT_TRUE(settings.has_value());
    for (const char* line :
         {"QuoteDepth=1\r\n", "ReplyName=佐藤\r\n", "ReplyCompany=株式会社テスト\r\n",
          "ReplySignature=──────────────\\n株式会社テスト 営業部\\n佐藤 花子\\n"
          "TEL 03-9876-5432\\nsato@test.example.jp\\n──────────────\r\n",
          "ReplyStyle=1\r\n"}) {
        EXPECT_NE(settings->find(SjisFromUtf8(line)), std::string::npos) << line;
    }

    // The next run has them: no dialog, the formal style, the depth of one level.
    TAffiliate& again = Open();
    // With a depth of one, the second level "> > b" is dropped and one omission line at level one
    // takes its place.
    again.Memo()->SetBytes(Sjis("> a\n> > b\n"));
    Item(again, "mnuTidyQuote")->trigger();
    EXPECT_EQ(MemoBytes(), Sjis("> a\n> （以前の引用は省略）\n"));
    again.Memo()->SetBytes(Sjis("よろしく"));
    Item(again, "mnuReplyFrame")->trigger();
    const std::string text = cp932::DecodeToUtf8(MemoBytes());
    EXPECT_TRUE(text.starts_with("〔会社名〕\r\n〔お名前〕様\r\n\r\n")) << text;
    EXPECT_NE(text.find("の候、"), std::string::npos);
    // With the style set to 1 the head holds markers, and the first one is selected: start 0,
    // length the Shift_JIS byte count of 〔会社名〕.
    EXPECT_EQ(again.Memo()->Selection().start, 0u);
    EXPECT_EQ(again.Memo()->Selection().length, Sjis("〔会社名〕").size());
}

}  // namespace
}  // namespace tabiro
