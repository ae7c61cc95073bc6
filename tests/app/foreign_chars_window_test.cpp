// Characters that code page 932 cannot hold, in a mail, through every command of the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <optional>
#include <vector>

#include "cli/filter.h"
#include "history/history_files.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

const QString kSmile = QStringLiteral("\U0001F600");
const QString kYoshi = QStringLiteral("\U00020BB7");

class ForeignCharsWindowTest : public WindowFixture {
  protected:
    QString Text() { return window_->Memo()->TextForClipboard(); }
    void SetField(const char* name, const QString& text) { Field(name)->setText(text); }
};

// 〜 ¥ − and the other characters the code page writes under another's code come back as
// they were typed, through commands, a search and the history; only the commands that read the
// text as Japanese bytes take the code page's form.
TEST_F(ForeignCharsWindowTest, VariantsComeBackAsTheyCame) {
    TAffiliate& window = Open();
    const QString line = QStringLiteral("10時〜12時 — £5 ¥100 − ‖ ¬ ¢");
    window.Memo()->SetPlainText(line + QStringLiteral("\n～です\n"));
    window.Memo()->MoveCaretToEnd();

    Click("cmd_ADD");
    EXPECT_TRUE(Text().startsWith(QStringLiteral("> ") + line + QStringLiteral("\n> ～です")))
        << Text().toStdString();
    // A replacement row finds the character typed, not its look-alike.
    SetField("txt_SOUSE1", QStringLiteral("〜"));
    SetField("txt_CHANGE1", QStringLiteral("から"));
    Click("cmd_Cgange1");
    EXPECT_TRUE(Text().contains(QStringLiteral("10時から12時 — £5 ¥100")) &&
                Text().contains(QStringLiteral("> ～です")))
        << Text().toStdString();
    Click("cmdUndo");
    EXPECT_TRUE(Text().startsWith(QStringLiteral("> ") + line)) << Text().toStdString();

    // Base64 is of the Shift_JIS bytes: 〜 is 0x81 0x60 there, as it always was.
    window.Memo()->SetPlainText(QStringLiteral("〜¥"));
    Click("cmdToBase64");
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
    EXPECT_EQ(Text(), QStringLiteral("gWBc"));
}

TEST_F(ForeignCharsWindowTest, EveryTextCommandKeepsThem) {
    TAffiliate& window = Open();
    const QString mail = QStringLiteral("山田様\n") + kSmile + QStringLiteral(" こんにちは ") +
                         kYoshi + QStringLiteral("野家の件\n> 前のメール ") + kSmile +
                         QStringLiteral("\n連絡先 taro@example.jp 1 ＡＢ\n");
    window.Memo()->SetPlainText(mail);
    window.Memo()->MoveCaretToEnd();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool(const QString&)> holds;  // beside both characters staying
    };
    const auto has = [](const QString& part) {
        return [part](const QString& text) { return text.contains(part); };
    };
    const auto any = [](const QString&) { return true; };
    const Step steps[] = {
        {"> 追加", [&] { Click("cmd_ADD"); }, has(QStringLiteral("> > 前のメール ") + kSmile)},
        {"> 削除", [&] { Click("cmd_DEL"); }, has(QStringLiteral("\n> 前のメール ") + kSmile)},
        {"the quotation mark", [&] { Click("cmd_KU"); }, any},
        {"prefix",
         [&] {
             SetField("txt_ADDx", kSmile);
             Click("cmd_ADDx");
         },
         has(QStringLiteral("\n") + kSmile + kSmile)},
        {"cut at a mark",
         [&] {
             SetField("txt_ADDx", QStringLiteral("の件"));
             Click("cmdCut");
         },
         [](const QString& text) { return !text.contains(QStringLiteral("の件")); }},
        {"suffix",
         [&] {
             SetField("txt_ADDy", kYoshi);
             Click("cmd_ADDy");
         },
         has(QStringLiteral("野家") + kYoshi)},
        {"strip the line ends",
         [&] {
             SetField("txt_EndDel", kYoshi);
             Click("cmdEndDel");
         },
         [&](const QString& text) { return !text.contains(QStringLiteral("野家") + kYoshi); }},
        {"indent", [&] { Click("cmdPTAB"); }, has(QStringLiteral("\t"))},
        {"outdent", [&] { Click("cmdMTAB"); }, any},
        {"double", [&] { Click("cmdArrangesCopies"); }, any},
        {"a replacement row finds them",
         [&] {
             SetField("txt_SOUSE1", kSmile);
             SetField("txt_CHANGE1", kSmile + kYoshi);
             Click("cmd_Cgange1");
         },
         has(kSmile + kYoshi)},
        {"and back", [&] { Click("cmd_CgangeR1"); },
         [&](const QString& text) { return !text.contains(kSmile + kYoshi + kYoshi); }},
        {"line deletion",
         [&] {
             SetField("txt_DelGyoContains", QStringLiteral("前のメール"));
             Click("cmd_DelGyoContains");
         },
         [](const QString& text) { return !text.contains(QStringLiteral("前のメール")); }},
        {"conditional replacement",
         [&] {
             SetField("txt_CdChangeCondition", kYoshi);
             SetField("txt_CdChangeMoto", QStringLiteral("こんにちは"));
             SetField("txt_CdChange1", QStringLiteral("今日は") + kSmile);
             SetField("txt_CdChange2", QStringLiteral("x"));
             Click("cmd_CdChange");
         },
         has(QStringLiteral("今日は") + kSmile)},
        {"step numbers", [&] { Click("cmdCountUp"); }, has(QStringLiteral(" 3 "))},
        {"half-width", [&] { Click("cmdZenHan"); }, has(QStringLiteral("AB"))},
        {"masking", [&] { Click("cmd_Mask"); }, has(QStringLiteral("**r*@e**m**e.jp"))},
        {"a phrase", [&] { Click("cmdSama"); }, has(QStringLiteral("　様"))},
    };
    int position = window.HistoryPosition();
    for (const Step& step : steps) {
        step.act();
        const QString text = Text();
        EXPECT_TRUE(text.contains(kSmile) && text.contains(kYoshi))
            << step.what << ": " << text.toStdString();
        EXPECT_TRUE(step.holds(text)) << step.what << ": " << text.toStdString();
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty()) << step.what;
        EXPECT_GT(window.HistoryPosition(), position) << step.what;
        position = window.HistoryPosition();
    }

    // Counting and search find them, each one character.
    SetField("txt_TxtCount", kSmile);
    Click("cmd_TxtCount");
    EXPECT_EQ(
        platform::TakeShownMessagesForTesting(),
        QStringList{QStringLiteral("対象文字列数は「 %1 」です！").arg(Text().count(kSmile))});
    SetField("txtScan", kYoshi);
    Click("cmdScan");
    EXPECT_EQ(window.Memo()->selectedText(), kYoshi);
    window.tmr_SetFocusTimer();
    const QString text = Text();
    const qsizetype characters = text.size() - text.count(kSmile) - text.count(kYoshi) +
                                 text.count(u'\n');  // each line break is CR LF: two
    EXPECT_EQ(Control<QLabel>("lblMojiSU")->text(), QStringLiteral("%1 文字").arg(characters));

    // The commands that need real Shift_JIS bytes refuse, naming both, and change nothing.
    for (const char* button : {"cmd_URLEncode", "cmdURLDecode", "cmdTagUrlEnc", "cmdToBase64",
                               "cmdFromBase64", "cmdToEUCJP", "cmdFromEUCJP"}) {
        Click(button);
        const QStringList shown = platform::TakeShownMessagesForTesting();
        ASSERT_EQ(shown.size(), 1) << button;
        EXPECT_TRUE(shown[0].contains(QStringLiteral("U+1F600")) &&
                    shown[0].contains(QStringLiteral("U+20BB7")))
            << button << ": " << shown[0].toStdString();
        EXPECT_EQ(Text(), text) << button;
    }
    EXPECT_EQ(window.HistoryPosition(), position);

    // Extraction works around them.
    window.Memo()->SetPlainText(kSmile + QStringLiteral(" taro@example.jp ") + kYoshi);
    Click("cmd_CopyMail");
    EXPECT_EQ(Text(), QStringLiteral("taro@example.jp;"));

    // Every step back, to the mail as pasted; then forward again.
    while (Control<QAbstractButton>("cmdUndo")->isEnabled()) Click("cmdUndo");
    EXPECT_EQ(Text(), mail);
    while (Control<QAbstractButton>("cmdRedo")->isEnabled()) Click("cmdRedo");
    EXPECT_EQ(Text(), QStringLiteral("taro@example.jp;"));
}

// Texts mixing such characters, the stand-ins of bytes without a character and user-defined
// characters of their own, through the history files and a restart.
TEST_F(ForeignCharsWindowTest, TextsComeBackExactlyAfterARestart) {
    const QString cases[] = {
        kSmile + QStringLiteral(" 本文 ") + kYoshi,
        QStringLiteral("\uE000") + kSmile + QStringLiteral("\uE03F"),
        kSmile + QStringLiteral("\uE03F\n\u2400\uF780\n") + kYoshi,
        QStringLiteral("普通の Shift_JIS だけの文"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        TAffiliate& window = Open();
        window.Memo()->SetPlainText(text);
        Click("cmd_ADD");
        platform::QueueAnswerForTesting(true);
        ASSERT_TRUE(window.close());
        Hold(true, true);
        TAffiliate& restored = Open();
        Hold(false, false);
        const QString quoted = restored.Memo()->TextForClipboard();
        EXPECT_TRUE(quoted.startsWith(QStringLiteral("> "))) << quoted.toStdString();
        Click("cmdUndo");
        EXPECT_EQ(restored.Memo()->TextForClipboard(), text);
        platform::QueueAnswerForTesting(true);
        ASSERT_TRUE(restored.close());
    }
    // A text of the code page alone is stored as its bytes, with nothing beside it.
    // (The folder of the window before the last close, Window2, is kept beside them.)
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_ / "UndoRedo")) {
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files.size(), 5u);  // Un1, Un2, Position, LastClosed, lock
}

// `count` distinct characters beyond the code page (CJK extension A), from `first`.
QString Distinct(int first, int count) {
    QString text;
    for (int n = 0; n < count; ++n) text += QChar(char16_t(0x3400 + first + n));
    return text;
}

// The window's table of codes fills with characters long gone from the text: when it is full,
// it is made again from the characters still present (the text, the fields, the states kept),
// and nothing refuses while a text fits.
TEST_F(ForeignCharsWindowTest, TheTableIsMadeAgainWhenItFills) {
    TAffiliate& window = Open();
    SetField("txt_ADDx", QStringLiteral("\uAC00"));
    for (int mail = 0; mail < 4; ++mail) {
        SCOPED_TRACE(mail);
        const QString text = Distinct(mail * 1000, 1000) + QStringLiteral("\n");
        window.Memo()->SetPlainText(text);
        Click("cmd_ADD");
        EXPECT_EQ(Text(), QStringLiteral("> ") + text);
        Click("cmd_ADDx");  // the field's character keeps working beside the text's
        EXPECT_EQ(Text(), QStringLiteral("\uAC00> ") + text);
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
        Click("cmd_Clear");
        platform::TakeShownMessagesForTesting();
    }
}

// A whole text replaced (the middle button) by a mail whose characters make the table again:
// the text before, typing included, is recorded with the codes it was made with first, so ◀
// brings it back whole, also from its file after a restart. A mail with more such characters
// than there are codes replaces nothing: the typing stays, and ◀ steps back as before.
class WholeTextReplacementTest : public ForeignCharsWindowTest {
  protected:
    void Replace(const QString& clip) {
        platform::SetClipboardText(clip);
        platform::OverrideKeyStateForTesting(platform::KeyState{false, false, true});
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(window_->Memo()->viewport(), &press);
        Hold(false, false);
    }
    // A mail quoted, and a reply typed under it without Enter.
    QString Typed(const QString& mail) {
        window_->Memo()->SetPlainText(mail);
        Click("cmd_ADD");
        window_->Memo()->MoveCaretToEnd();
        for (const QChar c : QStringLiteral("답장 드립니다 확인했습니다")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(window_->Memo(), &key);
        }
        return QStringLiteral("> ") + mail + QStringLiteral("답장 드립니다 확인했습니다");
    }
};

TEST_F(WholeTextReplacementTest, TheTextBeforeKeepsItsOwnCharacters) {
    Open();
    // Each text fits the table's codes, the two together do not: the table is made again.
    const QString mail = Distinct(0, 1000) + QStringLiteral("\n");
    const QString before = Typed(mail);
    ASSERT_TRUE(Text() == before);
    const QString other = Distinct(1000, 1400) + QStringLiteral("\n");
    Replace(other);
    ASSERT_TRUE(Text() == other);
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
    Click("cmdUndo");
    // Not compared with EXPECT_EQ: a mismatch would print 1,000 characters.
    EXPECT_TRUE(Text() == before) << "begins with " << Text().left(6).toStdString();
    Click("cmdRedo");
    EXPECT_TRUE(Text() == other);
    Hold(true, true);
    ASSERT_TRUE(window_->close());
    Open();
    Hold(false, false);
    ASSERT_TRUE(Text() == other);
    Click("cmdUndo");
    EXPECT_TRUE(Text() == before) << "begins with " << Text().left(6).toStdString();
}

TEST_F(WholeTextReplacementTest, ATextBeyondEveryCodeReplacesNothing) {
    Open();
    const QString mail = Distinct(0, 1200) + QStringLiteral("\n");
    const QString before = Typed(mail);
    Replace(Distinct(1200, 4000));
    EXPECT_EQ(platform::TakeShownMessagesForTesting().size(), 1);
    EXPECT_TRUE(Text() == before) << "begins with " << Text().left(6).toStdString();
    Click("cmdUndo");
    EXPECT_TRUE(Text() == QStringLiteral("> ") + mail);
    Click("cmdRedo");
    EXPECT_TRUE(Text() == before);
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
}

// States the history keeps in memory (the disk is full) hold characters whose codes the table
// gives to others when it is made again from the text shown: each state carries the entries it
// uses, so undo and redo bring its characters back, not stand-ins, and so do its files once
// written.
TEST_F(ForeignCharsWindowTest, StatesKeptInMemoryOutliveTheTableMadeAgain) {
    TAffiliate& window = Open();
    struct FullDisk {
        FullDisk() {
            SetHistoryFaultForTesting([](std::string_view operation, const fs::path&) {
                return operation == "write" ? std::make_error_code(std::errc::no_space_on_device)
                                            : std::error_code();
            });
        }
        ~FullDisk() { SetHistoryFaultForTesting(nullptr); }
    };
    std::optional<FullDisk> full(std::in_place);
    // Together more than the table holds: the second fills it, and it is made again from the
    // second alone while both mails are states kept in memory.
    const QString first = Distinct(0, 1500) + QStringLiteral("\n");
    const QString second = Distinct(1500, 1500) + QStringLiteral("\n");
    window.Memo()->SetPlainText(first);
    Click("cmd_ADD");
    window.Memo()->SetPlainText(second);
    Click("cmd_ADD");
    ASSERT_TRUE(Text() == QStringLiteral("> ") + second);
    ASSERT_FALSE(window.Memo()->Foreign().FindCode(U'\u3400').has_value());  // made again
    const QStringList steps[] = {
        {QStringLiteral("cmdUndo"), second},
        {QStringLiteral("cmdUndo"), QStringLiteral("> ") + first},
        {QStringLiteral("cmdUndo"), first},
        {QStringLiteral("cmdRedo"), QStringLiteral("> ") + first},
        {QStringLiteral("cmdRedo"), second},
        {QStringLiteral("cmdRedo"), QStringLiteral("> ") + second},
    };
    auto walk = [&](const char* when) {
        for (const QStringList& step : steps) {
            SCOPED_TRACE(std::string(when) + " " + step[0].toStdString());
            Click(step[0].toLatin1().constData());
            const QString text = Text();
            // Not compared with EXPECT_EQ: a mismatch would print 3,000 characters.
            ASSERT_TRUE(text == step[1]) << "begins with " << text.left(6).toStdString();
        }
    };
    walk("in memory");
    if (HasFatalFailure()) return;
    full.reset();
    EXPECT_EQ(platform::TakeShownMessagesForTesting().size(), 1);  // the full disk, once

    // With room again the close writes the states, each with its own entries.
    platform::QueueAnswerForTesting(true);
    ASSERT_TRUE(window.close());
    Hold(true, true);
    Open();
    Hold(false, false);
    ASSERT_TRUE(Text() == QStringLiteral("> ") + second);
    walk("written");
}

// A text with more such characters than there are codes is refused by the commands with a
// message, and at close it is kept whole as UTF-8, the message naming where.
TEST_F(ForeignCharsWindowTest, ATextBeyondEveryCodeIsKeptAsUtf8AtClose) {
    TAffiliate& window = Open();
    const QString text = QStringLiteral("先頭\n") + Distinct(0, 4000);
    window.Memo()->SetPlainText(text);
    Click("cmd_ADD");
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(platform::TakeShownMessagesForTesting().size(), 1);
    platform::QueueAnswerForTesting(true);
    ASSERT_TRUE(window.close());
    // The closing question, then where the text went.
    const QStringList told = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    const fs::path kept = folder_ / "Backup" / "Preservation0.txt";
    EXPECT_TRUE(told[1].contains(QString::fromStdString(kept.string()))) << told[1].toStdString();
    const std::optional<std::string> bytes = ReadWholeFile(kept);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, "\xEF\xBB\xBF" + text.toStdString().replace(6, 1, "\r\n"));
}

// The counter under the panel and the filter's charcount count by one rule.
TEST_F(ForeignCharsWindowTest, TheCounterAndTheFilterAgree) {
    TAffiliate& window = Open();
    const std::string mixed = "あa😀\n𠮷 ｶﾞ\t\\n\n\u3000end";
    for (bool escapes : {false, true}) {
        window.Memo()->SetPlainText(QString::fromStdString(mixed));
        Box("chkEscMojiSU")->setChecked(escapes);
        window.tmr_SetFocusTimer();
        std::vector<std::string> args = {"charcount", "--utf8"};
        if (escapes) args.push_back("--esc");
        const cli::FilterResult counted = cli::RunFilter(args, mixed);
        ASSERT_EQ(counted.exitCode, 0) << counted.err;
        EXPECT_EQ(Control<QLabel>("lblMojiSU")->text().toStdString(),
                  counted.out.substr(0, counted.out.size() - 1) + " 文字")
            << escapes;
    }
}

}  // namespace
}  // namespace tabiro
