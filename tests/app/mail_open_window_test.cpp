// A received message (.eml) opened, given on the command line or dropped: the start of a reply,
// one step of the history, no file's text; its body handed to the check before sending.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <ctime>

#include "../mail/mail_shapes.h"
#include "app/file_dialogs.h"
#include "app/reply_settings_dialog.h"
#include "app/send_check_panel.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using namespace mail::shapes;

class MailOpenWindowTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (hadZone_) zone_ = zone;
        setenv("TZ", "JST-9", 1);  // the attribution shows the local time
        tzset();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        if (hadZone_) {
            setenv("TZ", zone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    QString Write(const char* name, const std::string& bytes) {
        const auto path = folder_ / name;
        EXPECT_TRUE(WriteFileAtomically(path, bytes).Ok());
        return QString::fromStdString(path.string());
    }
    QString Shown() { return window_->Memo()->TextForClipboard(); }
    QString Status() { return window_->statusBar()->currentMessage(); }

  private:
    std::string zone_;
    bool hadZone_ = false;
};

// ISO-2022-JP with its sender and subject in encoded words, and a PDF attached.
std::string YamadaMessage() {
    return "From: " + Word("ISO-2022-JP", Jis("山田 太郎")) + " <taro@example.jp>\r\n" +
           "Subject: " + Word("ISO-2022-JP", Jis("お見積もりの件")) +
           "\r\nDate: Tue, 15 Dec 2026 14:03:00 +0900\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
           "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n" +
           Jis("佐藤様\r\nお世話になっております。\r\n\r\n見積書をお送りします。\r\n") +
           "--b1\r\nContent-Type: application/pdf\r\n"
           "Content-Disposition: attachment; filename=\"mitsumori.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b1--\r\n";
}

const char* const kYamadaReply =
    "2026年12月15日(火) 14:03、山田 太郎 様 <taro@example.jp> からのメール:\n\n"
    "> 佐藤様\n> お世話になっております。\n> \n> 見積書をお送りします。\n";

TEST_F(MailOpenWindowTest, AnOpenedMessageIsTheStartOfAReplyThatBelongsToNoFile) {
    TAffiliate& window = Open();
    const QString draft = Write("draft.txt", "下書き\n");
    ASSERT_TRUE(window.OpenFile(draft));
    const int position = window.HistoryPosition();

    ASSERT_TRUE(window.OpenFile(Write("reply.EML", YamadaMessage())));
    EXPECT_EQ(Shown(), QString::fromUtf8(kYamadaReply));
    EXPECT_EQ(window.HistoryPosition(), position + 1);
    EXPECT_TRUE(window.FilePath().isEmpty());  // 上書き保存 asks for a name
    EXPECT_FALSE(window.HasUnsavedChanges());
    EXPECT_TRUE(Status().contains(QStringLiteral("添付ファイル（開いていません）: mitsumori.pdf")))
        << Status().toStdString();
    window.cmdUndoClick();
    EXPECT_EQ(Shown(), QStringLiteral("下書き\n"));
}

// The line above the quotation is the user's: set in "返信の設定…", kept for the next run, the
// default again when emptied.
TEST_F(MailOpenWindowTest, TheAttributionIsTheOneSetInTheReplySettings) {
    const auto setAttribution = [this](const QString& pattern) {
        QTimer::singleShot(0, [pattern] {
            auto* dialog = qobject_cast<ReplySettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtReplyAttribution"));
            ASSERT_NE(field, nullptr);
            field->setText(pattern);
            dialog->accept();
        });
        window_->menuBar()->findChild<QAction*>(QStringLiteral("mnuReplySettings"))->trigger();
    };
    const QString message = Write("reply.eml", YamadaMessage());
    TAffiliate& window = Open();
    setAttribution(QStringLiteral("%n さん (%Y-%m-%d %H:%M, %s):"));
    ASSERT_TRUE(window.OpenFile(message));
    EXPECT_TRUE(Shown().startsWith(
        QStringLiteral("山田 太郎 さん (2026-12-15 14:03, お見積もりの件):\n\n> 佐藤様\n")))
        << Shown().toStdString();
    ASSERT_TRUE(window.close());

    TAffiliate& again = Open();
    ASSERT_TRUE(again.OpenFile(message));
    EXPECT_TRUE(
        Shown().startsWith(QStringLiteral("山田 太郎 さん (2026-12-15 14:03, お見積もりの件):")));
    setAttribution(QString());
    ASSERT_TRUE(again.OpenFile(message));
    EXPECT_EQ(Shown(), QString::fromUtf8(kYamadaReply));
}

TEST_F(MailOpenWindowTest, AFileNotNamedEmlOpensAsTheTextItIs) {
    TAffiliate& window = Open();
    const std::string draft = "From: taro@example.jp\nSubject: Re: 件名\n\n本文\n";
    const QString path = Write("mutt-draft-1", draft);
    ASSERT_TRUE(window.OpenFile(path));
    EXPECT_EQ(Shown(), QString::fromUtf8(draft));
    EXPECT_EQ(window.FilePath(), path);
}

// A mail client's draft read back as the external-editor add-on reads it after its editor ends:
// the header lines up to the first blank line, then the body.
struct ReadBackDraft {
    std::vector<std::string> headers;
    std::string body;
};
ReadBackDraft ReadBack(const std::string& bytes) {
    ReadBackDraft out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        const std::string line = bytes.substr(at, end - at);
        at = end == std::string::npos ? bytes.size() : end + 1;
        if (line.empty()) break;
        out.headers.push_back(line);
    }
    out.body = bytes.substr(at);
    return out;
}

// A .eml without what a sent message gains (Date, Message-ID, Received), or with the add-on's
// field, is the user's draft: it opens as the text it is, and 保存 at close writes it back in
// place, in its own encoding and line ends.
TEST_F(MailOpenWindowTest, AMailClientsDraftOpensAsTextAndIsSavedInPlaceAtClose) {
    const std::string addOnHeader =
        "From: 佐藤 花子 <hanako@example.jp>\nTo: 山田 太郎 <taro@example.jp>\nCc: \nBcc: \n"
        "Reply-To: \nSubject: Re: お見積もりの件\nX-ExtEditorR-Send-On-Save: false\n";
    const std::string addOnBody =
        "山田様\n\nお世話になっております。\n\n> 見積書をお送りします。\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;       // UTF-8
        std::string typedAtEnd;  // in the file's own encoding
    } cases[] = {
        {"external_editor_revived_7.eml", addOnHeader + "\n" + addOnBody,
         addOnHeader + "\n" + addOnBody, "承知しました。"},
        {"draft.eml", Sjis("From: hanako@example.jp\r\nSubject: 件名\r\n\r\n本文①\r\n"),
         "From: hanako@example.jp\nSubject: 件名\n\n本文①\n", Sjis("承知しました。")},
    };
    for (const auto& c : cases) {
        const QString path = Write(c.name, c.bytes);
        TAffiliate& window = Open();
        ASSERT_TRUE(window.OpenFile(path)) << c.name;
        EXPECT_EQ(window.FilePath(), path) << c.name;
        EXPECT_EQ(Shown(), QString::fromStdString(c.shown)) << c.name;
        window.Memo()->MoveCaretToEnd();
        window.Memo()->InsertAtCaret(Sjis("承知しました。"));
        QueueCloseAnswerForTesting(CloseAnswer::Save);
        ASSERT_TRUE(window.close()) << c.name;
        EXPECT_EQ(ReadWholeFile(std::filesystem::path(path.toStdString())), c.bytes + c.typedAtEnd)
            << c.name;
    }
    const ReadBackDraft draft = ReadBack(*ReadWholeFile(folder_ / "external_editor_revived_7.eml"));
    EXPECT_EQ(draft.headers.size(), 7u);
    EXPECT_EQ(draft.headers.back(), "X-ExtEditorR-Send-On-Save: false");
    EXPECT_EQ(draft.body, addOnBody + "承知しました。");
}

// A reply begun from a received message and changed asks at close as a file does; 保存 asks
// for a name and offers UTF-8 with LF.
TEST_F(MailOpenWindowTest, AChangedReplyAsksToSaveAtClose) {
    const QString message = Write("reply.eml", YamadaMessage());
    const auto saved = folder_ / "reply.txt";
    for (const CloseAnswer answer :
         {CloseAnswer::Cancel, CloseAnswer::Discard, CloseAnswer::Save}) {
        TAffiliate& window = Open();
        ASSERT_TRUE(window.OpenFile(message));
        EXPECT_EQ(window.FileForm(), files::TextForm{});  // UTF-8, LF
        window.Memo()->MoveCaretToEnd();
        window.Memo()->InsertAtCaret(Sjis("承知しました。\r\n"));
        platform::TakeShownMessagesForTesting();
        QueueCloseAnswerForTesting(answer);
        if (answer == CloseAnswer::Save) {
            QueueSaveAsAnswerForTesting(
                SaveAsChoice{QString::fromStdString(saved.string()), window.FileForm()});
        }
        EXPECT_EQ(window.close(), answer != CloseAnswer::Cancel);
        // The question took the place of 終了しますか？.
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
        EXPECT_EQ(std::filesystem::exists(saved), answer == CloseAnswer::Save);
    }
    EXPECT_EQ(ReadWholeFile(saved), std::string(kYamadaReply) + "承知しました。\n");
    // Unchanged, or dropped into a window, it closes as before.
    TAffiliate& unchanged = Open();
    ASSERT_TRUE(unchanged.OpenFile(message));
    EXPECT_TRUE(unchanged.close());
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("終了しますか？")});
    TAffiliate& dropped = Open();
    dropped.FormDropFiles({message});
    dropped.Memo()->InsertAtCaret("x");
    QueueCloseAnswerForTesting(CloseAnswer::Cancel);
    EXPECT_FALSE(dropped.close());
}

TEST_F(MailOpenWindowTest, ADroppedMessageComesAfterTheBackup) {
    TAffiliate& window = Open();
    window.Memo()->SetPlainText(QStringLiteral("kept first"));
    window.FormDropFiles({Write("yamada.eml", YamadaMessage())});
    EXPECT_EQ(Shown(), QString::fromUtf8(kYamadaReply));
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "kept first");
    EXPECT_TRUE(window.FilePath().isEmpty());
}

TEST_F(MailOpenWindowTest, WhatIsNotMailIsRefusedAndTheTextStays) {
    TAffiliate& window = Open();
    window.Memo()->SetPlainText(QStringLiteral("stays"));
    (void)platform::TakeShownMessagesForTesting();
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"note.eml", "ただのメモです。\n", "先頭にヘッダーがありません"},
        {"image.eml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "文字でないデータ"},
    };
    for (const auto& c : cases) {
        const int position = window.HistoryPosition();
        EXPECT_FALSE(window.OpenFile(Write(c.name, c.bytes))) << c.name;
        window.FormDropFiles({Write(c.name, c.bytes)});
        EXPECT_EQ(Shown(), QStringLiteral("stays")) << c.name;
        EXPECT_EQ(window.HistoryPosition(), position) << c.name;
        const QStringList shown = platform::TakeShownMessagesForTesting();
        ASSERT_EQ(shown.size(), 2) << c.name;
        for (const QString& message : shown) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("テキストはそのままです")));
        }
    }
}

// A wrong charset label is read through and said; a changed quotation is found against the
// message's own body.
TEST_F(MailOpenWindowTest, TheCheckBeforeSendingComparesTheQuotationWithTheMessage) {
    TAffiliate& window = Open();
    const std::string mislabelled =
        "From: taro@example.jp\nDate: Tue, 15 Dec 2026 14:03:00 +0900\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\n\n明日は十時に伺います。\n";
    ASSERT_TRUE(window.OpenFile(Write("label.eml", mislabelled)));
    EXPECT_TRUE(Shown().endsWith(QStringLiteral("> 明日は十時に伺います。\n")));
    EXPECT_TRUE(Status().contains(QStringLiteral("UTF-8 として読みました")))
        << Status().toStdString();

    window.findChild<QAction*>(QStringLiteral("mnuSendCheck"))->trigger();
    auto* quotation = window.findChild<QCheckBox*>(QStringLiteral("chkSendCheck_quotation"));
    ASSERT_NE(quotation, nullptr);
    EXPECT_TRUE(quotation->isEnabled());
    const auto changedQuotations = [&] {
        window.SendCheck()->Refresh();
        int count = 0;
        for (const CheckFinding& finding : window.SendCheck()->Findings()) {
            count += finding.kind == CheckKind::ChangedQuotation ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(changedQuotations(), 0);
    window.Memo()->SetPlainText(Shown().replace(QStringLiteral("十時"), QStringLiteral("十一時")));
    EXPECT_EQ(changedQuotations(), 1);
}

}  // namespace
}  // namespace tabiro
