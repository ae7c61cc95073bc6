// The menu "整形" driven through its actions offscreen: reflow with its width, the quotation
// levels and the mail checks, each one step of the history.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <filesystem>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "io/file_io.h"
#include "text/cp932.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using ShapeMenuWindowTest = WindowFixture;

// Expectations are written in UTF-8 and converted to the code-page bytes the memo holds, so they
// compare directly with MemoBytes().
std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

QAction* Item(TAffiliate& window, const char* name) {
    // Returns nullptr when either the menu or the action is missing, so callers can assert instead
    // of crashing.
    auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("mnuShape"));
    return menu == nullptr ? nullptr : menu->findChild<QAction*>(QString::fromLatin1(name));
}

TEST_F(ShapeMenuWindowTest, EveryItemHasAHintAndIsAStepOfTheHistory) {
    TAffiliate& window = Open();
    // Holds three quote styles: ASCII ">>", full-width "＞＞ " and "| ". Normalizing gives each mark
    // as "> ", so the two doubled lines keep two levels and "| c" keeps one.
    const std::string quoted = Sjis(">>a\r\n＞＞ b\r\n| c\r\n");
    const std::pair<const char*, std::string> items[] = {
        {"mnuUnquoteAll", "a\r\nb\r\nc\r\n"},
        {"mnuNormalizeQuotes", "> > a\r\n> > b\r\n> c\r\n"},
    };
    // Each item starts from the same quoted text and is undone afterwards, so one item's result
    // never feeds the next.
    for (const auto& [name, expected] : items) {
        window.Memo()->SetBytes(quoted);
        QAction* item = Item(window, name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->statusTip().isEmpty());
        item->trigger();
        EXPECT_EQ(MemoBytes(), expected) << name;
        window.tmrEventCheckTimer();  // the history buttons follow on the tick
        Click("cmdUndo");
        EXPECT_EQ(MemoBytes(), quoted) << name;
    }
    // These four need a dialog or a message, so only their presence and hint are checked here.
    for (const char* name : {"mnuReflow", "mnuUnwrap", "mnuMailCheck", "mnuMailSafe"}) {
        ASSERT_NE(Item(window, name), nullptr) << name;
        EXPECT_FALSE(Item(window, name)->statusTip().isEmpty()) << name;
    }
}

TEST_F(ShapeMenuWindowTest, ReflowAsksTheWidthRefusesOneOutOfRangeAndKeepsTheLast) {
    TAffiliate& window = Open();
    const std::string text = "> aaa bbb ccc\r\nplain";
    window.Memo()->SetBytes(text);
    // 9 and 1001 lie just outside 10..1000, and the other two are no number at all; each must
    // leave the text as it was.
    for (const char* bad : {"9", "1001", "abc", ""}) {
        platform::QueueTextAnswerForTesting(QString::fromLatin1(bad));
        Item(window, "mnuReflow")->trigger();
        EXPECT_EQ(MemoBytes(), text) << bad;
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().contains(
            QStringLiteral("折り返しの幅は 10 から 1000 までの数で指定してください。")))
            << bad;
    }
    // Refused widths add no step to the history.
    EXPECT_EQ(window.HistoryPosition(), 0);
    platform::QueueTextAnswerForTesting(std::nullopt);  // cancelled
    Item(window, "mnuReflow")->trigger();
    EXPECT_EQ(MemoBytes(), text);

    platform::QueueTextAnswerForTesting(QStringLiteral("10"));
    Item(window, "mnuReflow")->trigger();
    // The width counts the quote mark. "> aaa bbb" is 9 bytes, and adding " ccc" would make 13, so
    // "ccc" moves to a new line that carries "> " again. The unquoted last line and its missing
    // line break are kept.
    EXPECT_EQ(MemoBytes(), "> aaa bbb\r\n> ccc\r\nplain");
    // From an empty history the first change lands at position 2.
    EXPECT_EQ(window.HistoryPosition(), 2);
    ASSERT_TRUE(window.close());
    const std::optional<std::string> settings = ReadWholeFile(folder_ / "tabiro.ini");
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("ReflowWidth=10\r\n"), std::string::npos);
    // The next run offers the width used last.
    TAffiliate& again = Open();
    again.Memo()->SetBytes("x");
    Item(again, "mnuReflow")->trigger();  // no answer queued: the offered width as it stands
    // "x" is shorter than any allowed width, so the reflow keeps it as it is.
    EXPECT_EQ(MemoBytes(), "x");
}

TEST_F(ShapeMenuWindowTest, UnwrapMakesEachParagraphOneLineInOneStep) {
    TAffiliate& window = Open();
    // The line starting with "・" stays a paragraph of its own. The two lines above it join with no
    // space between them.
    const std::string text = Sjis("この件については、\r\nPythonで集計しました。\r\n・項目\r\n");
    window.Memo()->SetBytes(text);
    Item(window, "mnuUnwrap")->trigger();
    EXPECT_EQ(MemoBytes(), Sjis("この件については、Pythonで集計しました。\r\n・項目\r\n"));
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), text);
}

TEST_F(ShapeMenuWindowTest, HangingPunctuationIsAnOptionOfTheReflowKeptInTheSettings) {
    TAffiliate& window = Open();
    const std::string text = Sjis("あいうえお、かきくけこ");
    window.Memo()->SetBytes(text);
    platform::QueueTextAnswerForTesting(QStringLiteral("10"));
    Item(window, "mnuReflow")->trigger();  // off by default
    // Each character is 2 bytes here, so width 10 holds five. "あいうえお" would fill the first line
    // and leave "、" to start the next one. "お" therefore moves down with it, giving "お、かきく" at
    // exactly 10 bytes.
    EXPECT_EQ(MemoBytes(), Sjis("あいうえ\r\nお、かきく\r\nけこ"));
    window.Memo()->SetBytes(text);
    platform::QueueTextAnswerForTesting(QStringLiteral("10"));
    // Ticks the hanging box in the reflow dialog. The comma may then pass the width, so the first
    // line grows to "あいうえお、" at 12 bytes.
    platform::QueueCheckAnswerForTesting(true);
    Item(window, "mnuReflow")->trigger();
    EXPECT_EQ(MemoBytes(), Sjis("あいうえお、\r\nかきくけこ"));
    ASSERT_TRUE(window.close());
    const std::optional<std::string> settings = ReadWholeFile(folder_ / "tabiro.ini");
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("ReflowHang=1\r\n"), std::string::npos);
    // The next run offers the box as it was left.
    TAffiliate& again = Open();
    again.Memo()->SetBytes(text);
    platform::QueueTextAnswerForTesting(QStringLiteral("10"));
    // No check answer is queued, so the box keeps its saved state and the comma still hangs.
    Item(again, "mnuReflow")->trigger();
    EXPECT_EQ(MemoBytes(), Sjis("あいうえお、\r\nかきくけこ"));
}

// "> 追加" leaves the lines with a skip word unquoted, as ever; they are marked until the next
// change, and the status bar says how many and why.
TEST_F(ShapeMenuWindowTest, QuotingMarksTheLinesItLeftAndSaysHowMany) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes(Sjis("山田様\r\n本文です\r\nお客様からのご要望により\r\n以上\r\n"));
    // Lines holding "様" or a greeting are skipped, while "以上" is quoted like any other line.
    Click("cmd_ADD");
    const std::string quoted =
        Sjis("山田様\r\n> 本文です\r\nお客様からのご要望により\r\n> 以上\r\n");
    EXPECT_EQ(MemoBytes(), quoted);
    const std::vector<MemoEdit::ByteSelection> marked = window.Memo()->MarkedBytes();
    ASSERT_EQ(marked.size(), 2u);
    // The marks are byte ranges in the quoted text, without the line break. The second mark starts
    // after the "> " added to the line above it.
    EXPECT_EQ(quoted.substr(marked[0].start, marked[0].length), Sjis("山田様"));
    EXPECT_EQ(quoted.substr(marked[1].start, marked[1].length), Sjis("お客様からのご要望により"));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("2 行は「様」や挨拶を含むため引用しませんでした"));
    // The marks stay through the events that follow, and go at the next change.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Memo()->MarkedBytes().size(), 2u);
    // Any edit counts as the next change, and the marks are cleared once the pending events run.
    window.Memo()->InsertAtCaret("x");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Memo()->MarkedBytes().empty());
    // Nothing left: no marks, no count.
    window.Memo()->SetBytes("a\r\nb\r\n");
    Click("cmd_ADD");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Memo()->MarkedBytes().empty());
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

TEST_F(ShapeMenuWindowTest, MailCheckSelectsTheFirstAndTheReplacementListsWhatItKept) {
    TAffiliate& window = Open();
    window.Memo()->SetPlainText(QStringLiteral("abc ①ｶﾞ 😀 ∮"));
    Item(window, "mnuMailCheck")->trigger();
    // Position 4 is just past "abc ", where ①, the first counted character, stands.
    EXPECT_EQ(window.Memo()->Selection().start, 4u);
    EXPECT_EQ(window.Memo()->Selection().length, 2u);
    const QStringList checked = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(checked.size(), 1);
    // Five characters are counted: ①, ｶ, ﾞ, 😀 and ∮. The two half-width katakana are ｶ and ﾞ.
    EXPECT_TRUE(checked[0].contains(QStringLiteral("5 個")));
    EXPECT_TRUE(checked[0].contains(QStringLiteral("半角カタカナ: 2")));

    Item(window, "mnuMailSafe")->trigger();
    // ① becomes "(1)" and the half-width pair ｶﾞ becomes the single ガ. 😀 and ∮ have no
    // replacement, so they stay and are named in the message.
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("abc (1)ガ 😀 ∮"));
    const QStringList kept = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].contains(QStringLiteral("😀")));
    EXPECT_TRUE(kept[0].contains(QStringLiteral("∮")));
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("abc ①ｶﾞ 😀 ∮"));

    window.Memo()->SetPlainText(QStringLiteral("普通の文"));
    // A text with nothing to report still shows exactly one message.
    Item(window, "mnuMailCheck")->trigger();
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("機種依存文字はありません。")});
}

}  // namespace
}  // namespace tabiro
