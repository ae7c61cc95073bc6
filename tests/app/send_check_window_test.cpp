// The panel "送信前チェック" driven offscreen: opened by its menu item, the findings of a reply
// with planted faults, a click selecting one, a fix shown before it is applied, every fix at
// once as one step of the history, and the kinds kept in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/send_check_panel.h"
#include "commands/send_check.h"
#include "io/file_io.h"
#include "text/cp932.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using SendCheckWindowTest = WindowFixture;

std::string Reply() {
    return SjisFromUtf8(
        "山田部長様\r\n\r\nお世話になっております。ＡＢＣ商事の鈴木です。\r\n\r\n"
        "ご依頼の①の件、ｶﾞｲﾄﾞを添付します。\r\n"
        "連絡は suzuki@example.co.jp または 03-1234-5678 へ。\r\n"
        "営業部・総務部・経理部･法務部\r\n"
        "この件につきましては、明日の午後に改めてご連絡を差し上げますので、"
        "今しばらくお待ちいただけますようお願い申し上げます。\r\n"
        "\r\n> 以前のご質問 tanaka@example.jp\r\n\r\n--\r\n鈴木 一郎\r\n");
}

QAction* MenuItem(TAffiliate& window) {
    return window.findChild<QAction*>(QStringLiteral("mnuSendCheck"));
}

TEST_F(SendCheckWindowTest, ShowsWhatTheFilterFindsAndFixesAllAsOneStep) {
    TAffiliate& window = Open();
    const std::string reply = Reply();
    window.Memo()->SetBytes(reply);
    QAction* item = MenuItem(window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_FALSE(item->statusTip().isEmpty());
    item->trigger();
    SendCheckPanel* panel = window.SendCheck();
    ASSERT_TRUE(panel->isVisible());
    // The panel agrees with the pure check, which the filter prints.
    EXPECT_EQ(panel->Findings(), CheckBeforeSending(reply, CheckOptions{}));
    auto* table = panel->findChild<QTableWidget*>(QStringLiteral("tblSendCheck"));
    ASSERT_EQ(table->rowCount(), static_cast<int>(panel->Findings().size()));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("部長"));

    // A click selects the finding in the text.
    table->setCurrentCell(3, 0);
    emit table->cellClicked(3, 0);
    EXPECT_EQ(window.Memo()->selectedText(), QStringLiteral("suzuki@example.co.jp"));

    // "修正" shows the change; nothing changes until it is applied.
    Click("cmdSendCheckFix");
    EXPECT_TRUE(panel->PreviewPending());
    EXPECT_TRUE(panel->PreviewHtml().contains(QStringLiteral("background")));
    EXPECT_EQ(MemoBytes(), reply);
    Click("cmdSendCheckCancel");
    EXPECT_FALSE(panel->PreviewPending());
    EXPECT_EQ(MemoBytes(), reply);

    const int before = window.HistoryPosition();
    Click("cmdSendCheckFixAll");
    EXPECT_TRUE(panel->PreviewPending());
    EXPECT_EQ(MemoBytes(), reply);
    // Each changed line says what changes it.
    EXPECT_TRUE(panel->PreviewHtml().contains(QStringLiteral("1 行目（敬称）")))
        << panel->PreviewHtml().toStdString();
    EXPECT_TRUE(panel->PreviewHtml().contains(QStringLiteral("6 行目（個人情報）")));
    if (const char* shot = std::getenv("TABIRO_SEND_CHECK_SCREENSHOT")) {
        window.resize(1100, 820);
        QTest::qWait(200);
        window.grab().save(QString::fromLocal8Bit(shot));
    }
    Click("cmdSendCheckApply");
    EXPECT_EQ(MemoBytes(), FixBeforeSending(reply, CheckOptions{}));
    EXPECT_EQ(window.HistoryPosition(), before + 1 + (before == 0 ? 1 : 0));
    // Nothing fixable is left, and the list was made again at once.
    for (const CheckFinding& f : panel->Findings()) {
        EXPECT_FALSE(FixOf(MemoBytes(), f, CheckOptions{})) << f.line;
    }
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), reply);
}

TEST_F(SendCheckWindowTest, OneRunPerPauseInTyping) {
    TAffiliate& window = Open();
    MenuItem(window)->trigger();
    SendCheckPanel* panel = window.SendCheck();
    const int runs = panel->RunCount();
    window.Memo()->setFocus();
    QTest::keyClicks(window.Memo(), QStringLiteral("abcdef"));
    EXPECT_EQ(panel->RunCount(), runs);  // not while typing
    QTest::qWait(SendCheckPanel::kPauseMs + 300);
    EXPECT_EQ(panel->RunCount(), runs + 1);
}

// A timing, so run on a quiet machine only (TABIRO_TIMING_TESTS=1): beside a loaded suite the
// two times it compares move apart.
TEST_F(SendCheckWindowTest, TheRunAfterAPauseNeverHoldsUpTheWindow) {
    if (qEnvironmentVariableIsEmpty("TABIRO_TIMING_TESTS")) {
        GTEST_SKIP() << "a timing: TABIRO_TIMING_TESTS=1 runs it";
    }
    TAffiliate& window = Open();
    std::string big;
    while (big.size() < 2'000'000) big += Reply();
    window.Memo()->SetBytes(big);
    MenuItem(window)->trigger();
    SendCheckPanel* panel = window.SendCheck();
    QElapsedTimer clock;
    clock.start();
    panel->Refresh();  // made now, on the window's thread
    const qint64 whole = clock.elapsed();
    const int runs = panel->RunCount();

    window.Memo()->setFocus();
    QTest::keyClicks(window.Memo(), QStringLiteral("x"));
    // The longest the window's thread is kept from its timers until the list is made again.
    qint64 longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
    tick.start();
    clock.restart();
    while ((panel->RunCount() == runs || panel->CheckingInBackground()) &&
           clock.elapsed() < 60'000) {
        QTest::qWait(5);
    }
    EXPECT_EQ(panel->RunCount(), runs + 1);
    EXPECT_EQ(panel->Findings(), CheckBeforeSending(MemoBytes(), CheckOptions{}));
    std::printf("check made now: %lld ms; after a pause, the window's longest wait: %lld ms\n",
                static_cast<long long>(whole), static_cast<long long>(longest));
    // Reading the text (its code page bytes) is still the window's; the check is not.
    EXPECT_LT(longest, whole * 3 / 4);
}

TEST_F(SendCheckWindowTest, KindsAreKeptInTheSettings) {
    TAffiliate& window = Open();
    MenuItem(window)->trigger();
    auto* frame = window.findChild<QCheckBox*>(QStringLiteral("chkSendCheck_frame"));
    auto* quotation = window.findChild<QCheckBox*>(QStringLiteral("chkSendCheck_quotation"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(quotation->isEnabled());  // no received message to compare with
    window.Memo()->SetBytes(SjisFromUtf8("本文\r\n"));
    window.SendCheck()->Refresh();
    EXPECT_FALSE(window.SendCheck()->Findings().empty());  // no greeting, name or signature
    frame->setChecked(false);
    EXPECT_TRUE(window.SendCheck()->Findings().empty());
    ASSERT_TRUE(window.close());
    const std::optional<std::string> settings = ReadWholeFile(folder_ / "tabiro.ini");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("SendCheckKinds=mail-unsafe,width,mixed,personal,honorific,"
                             "quotation\r\n"),
              std::string::npos);
    TAffiliate& again = Open();
    MenuItem(again)->trigger();
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("chkSendCheck_frame"))->isChecked());
}

// The signature set for replies is the writer's wherever it stands (here above the quotation,
// where no closing block ends the text): its telephone is neither listed nor masked.
TEST_F(SendCheckWindowTest, TheSignatureSetForRepliesIsTheWritersOwn) {
    std::ofstream(folder_ / "tabiro.ini", std::ios::binary)
        << SjisFromUtf8("ReplySignature=佐藤 花子\\n携帯 090-1234-5678\\n\r\n");
    TAffiliate& window = Open();
    const std::string reply = SjisFromUtf8(
        "お世話になっております。テスト商事の佐藤です。\r\n回答です。\r\n佐藤 花子\r\n"
        "携帯 090-1234-5678\r\n\r\n山田 太郎 様 <yamada@example.jp> からのメール:\r\n"
        "> 質問です。\r\n");
    window.Memo()->SetBytes(reply);
    MenuItem(window)->trigger();
    SendCheckPanel* panel = window.SendCheck();
    for (const CheckFinding& f : panel->Findings()) {
        EXPECT_NE(f.kind, CheckKind::PersonalData) << f.line;
    }
    // Without the setting the same number is someone's to mask.
    const std::vector<CheckFinding> unset = CheckBeforeSending(reply, CheckOptions{});
    EXPECT_TRUE(std::any_of(unset.begin(), unset.end(), [](const CheckFinding& f) {
        return f.kind == CheckKind::PersonalData;
    }));
    Click("cmdSendCheckFixAll");
    EXPECT_FALSE(panel->PreviewPending());
    EXPECT_EQ(MemoBytes(), reply);
}

}  // namespace
}  // namespace tabiro
