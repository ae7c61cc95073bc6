// The menu "整形" driven through its actions offscreen: reflow with its width, the quotation
// levels and the mail checks, each one step of the history.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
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

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

QAction* Item(TAffiliate& window, const char* name) {
    auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("mnuShape"));
    return menu == nullptr ? nullptr : menu->findChild<QAction*>(QString::fromLatin1(name));
}

TEST_F(ShapeMenuWindowTest, EveryItemHasAHintAndIsAStepOfTheHistory) {
    TAffiliate& window = Open();
    const std::string quoted = Sjis(">>a\r\n＞＞ b\r\n| c\r\n");
    const std::pair<const char*, std::string> items[] = {
        {"mnuUnquoteAll", "a\r\nb\r\nc\r\n"},
        {"mnuNormalizeQuotes", "> > a\r\n> > b\r\n> c\r\n"},
    };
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
    for (const char* name : {"mnuReflow", "mnuMailCheck", "mnuMailSafe"}) {
        ASSERT_NE(Item(window, name), nullptr) << name;
        EXPECT_FALSE(Item(window, name)->statusTip().isEmpty()) << name;
    }
}

TEST_F(ShapeMenuWindowTest, ReflowAsksTheWidthRefusesOneOutOfRangeAndKeepsTheLast) {
    TAffiliate& window = Open();
    const std::string text = "> aaa bbb ccc\r\nplain";
    window.Memo()->SetBytes(text);
    for (const char* bad : {"9", "1001", "abc", ""}) {
        platform::QueueTextAnswerForTesting(QString::fromLatin1(bad));
        Item(window, "mnuReflow")->trigger();
        EXPECT_EQ(MemoBytes(), text) << bad;
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().contains(
            QStringLiteral("折り返しの幅は 10 から 1000 までの数で指定してください。")))
            << bad;
    }
    EXPECT_EQ(window.HistoryPosition(), 0);
    platform::QueueTextAnswerForTesting(std::nullopt);  // cancelled
    Item(window, "mnuReflow")->trigger();
    EXPECT_EQ(MemoBytes(), text);

    platform::QueueTextAnswerForTesting(QStringLiteral("10"));
    Item(window, "mnuReflow")->trigger();
    EXPECT_EQ(MemoBytes(), "> aaa bbb\r\n> ccc\r\nplain");
    EXPECT_EQ(window.HistoryPosition(), 2);
    ASSERT_TRUE(window.close());
    const std::optional<std::string> settings = ReadWholeFile(folder_ / "tabiro.ini");
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("ReflowWidth=10\r\n"), std::string::npos);
    // The next run offers the width used last.
    TAffiliate& again = Open();
    again.Memo()->SetBytes("x");
    Item(again, "mnuReflow")->trigger();  // no answer queued: the offered width as it stands
    EXPECT_EQ(MemoBytes(), "x");
}

TEST_F(ShapeMenuWindowTest, MailCheckSelectsTheFirstAndTheReplacementListsWhatItKept) {
    TAffiliate& window = Open();
    window.Memo()->SetPlainText(QStringLiteral("abc ①ｶﾞ 😀 ∮"));
    Item(window, "mnuMailCheck")->trigger();
    EXPECT_EQ(window.Memo()->Selection().start, 4u);
    EXPECT_EQ(window.Memo()->Selection().length, 2u);
    const QStringList checked = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(checked.size(), 1);
    EXPECT_TRUE(checked[0].contains(QStringLiteral("5 個")));
    EXPECT_TRUE(checked[0].contains(QStringLiteral("半角カタカナ: 2")));

    Item(window, "mnuMailSafe")->trigger();
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("abc (1)ガ 😀 ∮"));
    const QStringList kept = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].contains(QStringLiteral("😀")));
    EXPECT_TRUE(kept[0].contains(QStringLiteral("∮")));
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("abc ①ｶﾞ 😀 ∮"));

    window.Memo()->SetPlainText(QStringLiteral("普通の文"));
    Item(window, "mnuMailCheck")->trigger();
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("機種依存文字はありません。")});
}

}  // namespace
}  // namespace tabiro
