// The line commands and the settings file, driven through the window offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "io/file_io.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using LineCommandsWindowTest = WindowFixture;

// Hold(true, false) holds Shift, as the test's name reads, and the indent must take the place of
// exactly one step in the history.
TEST_F(LineCommandsWindowTest, IndentWithShiftIsAStepOfTheHistory) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("a\r\nb\r\nc");
    // Byte 3 is the "b" just after "a\r\n", so only the middle line is selected.
    window.Memo()->SelectBytes("a\r\nb\r\nc", 3, 1);
    Hold(true, false);
    Click("cmdPTAB");
    // Only the selected line gains four spaces, and the command ends the last line with a CRLF it
    // did not have.
    EXPECT_EQ(MemoBytes(), "a\r\n    b\r\nc\r\n");
    // Position 2 means two snapshots were taken: the text before the command and its result.
    EXPECT_EQ(window.HistoryPosition(), 2);
    EXPECT_EQ(Snapshot(1), "a\r\nb\r\nc");
    EXPECT_EQ(Snapshot(2), "a\r\n    b\r\nc\r\n");
}

// An empty source field must stop the command before any snapshot is taken, so a failed click
// leaves no history step.
TEST_F(LineCommandsWindowTest, ReplacementRowSnapshotsAfterTheInputCheck) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("ABC abc\r\n");
    Click("cmd_Cgange3");
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("変換対象文字が有りません！")});
    EXPECT_EQ(QApplication::focusWidget(), Field("txt_SOUSE3"));
    // Still 0: the refusal above took no snapshot.
    EXPECT_EQ(window.HistoryPosition(), 0);

    Field("txt_SOUSE3")->setText(QStringLiteral("abc"));
    // With chk_Esc3 checked, the two characters "\t" are read as an escape and become a tab.
    Field("txt_CHANGE3")->setText(QStringLiteral("\\t"));
    Box("chk_Esc3")->setChecked(true);
    Hold(true, false);
    Click("cmd_Cgange3");
    // Both "ABC" and "abc" became tabs while Shift was held.
    EXPECT_EQ(MemoBytes(), "\t \t\r\n");
    EXPECT_EQ(Snapshot(1), "ABC abc\r\n");
    Hold(false, false);
    Click("cmd_CgangeR3");
    // The reverse button swaps the fields: each tab goes back to "abc", in lower case.
    EXPECT_EQ(MemoBytes(), "abc abc\r\n");
    EXPECT_EQ(Snapshot(2), "\t \t\r\n");
}

// The same two buttons act differently by the modifiers held: Ctrl alone, then Shift and Ctrl
// together.
TEST_F(LineCommandsWindowTest, LineDeletionReadsShiftAndCtrl) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("Hello World\r\n\r\nx");
    // With the word field empty, clicking moves the focus to that field and shows a message, which
    // is then discarded.
    Click("cmd_DelGyoIzen");
    EXPECT_EQ(QApplication::focusWidget(), Field("txt_DelGyoBubun"));
    platform::TakeShownMessagesForTesting();

    Field("txt_DelGyoBubun")->setText(QStringLiteral("world"));
    Box("chk_AddAll")->setChecked(false);
    Hold(false, true);
    Click("cmd_DelGyoBubun");
    // With Ctrl held, the empty middle line is gone, and "World" now reads as the typed "world".
    EXPECT_EQ(MemoBytes(), "Hello world\r\nx\r\n");
    Hold(true, true);
    Click("cmd_DelGyoIzen");
    EXPECT_EQ(MemoBytes(), "\r\nx\r\n");     // emptied but kept: it held the word
    EXPECT_EQ(window.HistoryPosition(), 3);  // the text before, then each result
}

// The condition field is checked before the other fields, so its message is the one shown while
// all of them are empty.
TEST_F(LineCommandsWindowTest, ConditionalReplacementChecksConditionFirst) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("Ax\r\nBx");
    Click("cmd_CdChange");
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("検索対象文字が有りません！")});
    Field("txt_CdChangeCondition")->setText(QStringLiteral("a"));
    Field("txt_CdChangeMoto")->setText(QStringLiteral("x"));
    Field("txt_CdChange1")->setText(QStringLiteral("1"));
    Field("txt_CdChange2")->setText(QStringLiteral("2"));
    Hold(true, false);
    Click("cmd_CdChange");
    // The line containing "A" takes the first replacement and the other line takes the second.
    // This test expects the match on "a" with Shift held.
    EXPECT_EQ(MemoBytes(), "A1\r\nB2\r\n");
    EXPECT_EQ(window.HistoryPosition(), 2);
}

// Each search starts one character past the last match's start, so overlapping matches are found.
// "aa" in "aaa" is found at 0 and then at 1.
TEST_F(LineCommandsWindowTest, SearchWalksThroughOccurrencesAndTurnsYellow) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("aaa");
    Field("txtScan")->setText(QStringLiteral("aa"));
    const std::pair<std::size_t, std::size_t> expected[] = {{0, 2}, {1, 2}};
    for (const auto& [start, length] : expected) {
        Click("cmdScan");
        EXPECT_EQ(window.Memo()->Selection().start, start);
        EXPECT_EQ(window.Memo()->Selection().length, length);
    }
    // A third search finds nothing: the field turns yellow and the position goes back to 0, so the
    // next click starts over from the top.
    Click("cmdScan");
    EXPECT_EQ(Field("txtScan")->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(window.SearchPosition(), 0);
    Click("cmdScan");
    EXPECT_EQ(window.Memo()->Selection().start, 0u);
    EXPECT_EQ(window.SearchPosition(), 1);

    // A command with a snapshot starts the search again.
    Click("cmd_ADD");
    // The snapshot sets the search position back to 0.
    EXPECT_EQ(window.SearchPosition(), 0);
}

TEST_F(LineCommandsWindowTest, CountAndStepShowTheirMessages) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("aabb ABab 1");
    Field("txt_TxtCount")->setText(QStringLiteral("ab"));
    Hold(true, false);
    // Only the first count runs with Shift held. Both messages are collected in order by the
    // single take below.
    Click("cmd_TxtCount");
    Hold(false, false);
    Field("txt_TxtCount")->setText(QStringLiteral("zz"));
    Click("cmd_TxtCount");
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              (QStringList{QStringLiteral("対象文字列数は「 4 」です！"),
                           QStringLiteral("対象文字が有りません！")}));

    Click("cmdCountDw");
    // The step field was left as it was, and it turns the "1" in the text into "-1".
    EXPECT_EQ(MemoBytes(), "aabb ABab -1\r\n");
    Field("txt_ChangeInc")->clear();
    // An empty step field must be refused before a snapshot, so the history stays at 2.
    Click("cmdCountDw");
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("デクリメント文字が有りません！")});
    EXPECT_EQ(window.HistoryPosition(), 2);  // the step, and the text before it
}

TEST_F(LineCommandsWindowTest, SettingsSurviveARestart) {
    Open();
    for (int n = 1; n <= 7; ++n) {
        Field(("txt_SOUSE" + std::to_string(n)).c_str())->setText(QStringLiteral("左%1").arg(n));
        Field(("txt_CHANGE" + std::to_string(n)).c_str())->setText(QStringLiteral("右=%1").arg(n));
        Box(("chk_Esc" + std::to_string(n)).c_str())->setChecked(n % 2 == 1);
    }
    for (const char* name :
         {"txt_DelGyoBubun", "txt_DelGyoContains", "txt_ADDx", "txt_ADDy", "txtScan"}) {
        Field(name)->setText(QStringLiteral("値 ") + QString::fromLatin1(name));
    }
    Field("txt_ChangeInc")->setText(QStringLiteral("5"));
    for (const char* name : {"chk_AddAll", "chkCRLF", "chkNoOperator"})
        Box(name)->setChecked(false);
    for (const char* name : {"chk_EscBubun", "chk_EscContains", "chkEscMojiSU"}) {
        Box(name)->setChecked(true);
    }
    Control<QComboBox>("cmbSize")->setCurrentText(QStringLiteral("14"));
    // The settings file is expected to start with the read-me flag, followed by the check boxes as
    // key=value lines ending in CRLF.
    window_->tmrStartTimer();  // first run: the read-me flag is set and the file written
    ASSERT_TRUE(window_->close());
    const std::string written = *ReadWholeFile(folder_ / "tabiro.ini");
    EXPECT_TRUE(written.starts_with("ReadMe=1\r\nchk_AddAll=0\r\nchkCRLF=0\r\n")) << written;

    Open();
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(Field(("txt_SOUSE" + std::to_string(n)).c_str())->text(),
                  QStringLiteral("左%1").arg(n));
        EXPECT_EQ(Field(("txt_CHANGE" + std::to_string(n)).c_str())->text(),
                  QStringLiteral("右=%1").arg(n));
        EXPECT_EQ(Box(("chk_Esc" + std::to_string(n)).c_str())->isChecked(), n % 2 == 1);
    }
    for (const char* name :
         {"txt_DelGyoBubun", "txt_DelGyoContains", "txt_ADDx", "txt_ADDy", "txtScan"}) {
        EXPECT_EQ(Field(name)->text(), QStringLiteral("値 ") + QString::fromLatin1(name));
    }
    EXPECT_EQ(Field("txt_ChangeInc")->text(), QStringLiteral("5"));
    for (const char* name : {"chk_AddAll", "chkCRLF", "chkNoOperator"}) {
        EXPECT_FALSE(Box(name)->isChecked()) << name;
    }
    for (const char* name : {"chk_EscBubun", "chk_EscContains", "chkEscMojiSU"}) {
        EXPECT_TRUE(Box(name)->isChecked()) << name;
    }
    EXPECT_EQ(Control<QComboBox>("cmbSize")->currentText(), QStringLiteral("14"));
    // The restored size is also applied to the text area's font, not only to the combo box.
    EXPECT_EQ(window_->Memo()->font().pointSize(), 14);
    // Not kept: the conditional replacement's fields.
    EXPECT_TRUE(Field("txt_CdChangeCondition")->text().isEmpty());
}

// Closing the window writes 10 for an out-of-range size and also sets the combo box back to 10.
TEST_F(LineCommandsWindowTest, AnOutOfRangeFontSizeIsSavedAsTen) {
    Open();
    Control<QComboBox>("cmbSize")->setCurrentText(QStringLiteral("5"));
    ASSERT_TRUE(window_->close());
    EXPECT_EQ(Control<QComboBox>("cmbSize")->currentText(), QStringLiteral("10"));
    // The leading CRLF ties the match to a whole key, so a key that merely ends in "cmbSize"
    // cannot satisfy it.
    EXPECT_NE(ReadWholeFile(folder_ / "tabiro.ini")->find("\r\ncmbSize=10\r\n"), std::string::npos);
}

TEST_F(LineCommandsWindowTest, FieldsKeepCharactersBeyondTheCodePageOverARestart) {
    Open();
    Field("txtScan")->setText(QStringLiteral("old"));
    ASSERT_TRUE(window_->close());
    const std::string plain = *ReadWholeFile(folder_ / "tabiro.ini");
    // With only plain text in the fields, no "ForeignCharacters" entry is written.
    EXPECT_EQ(plain.find("ForeignCharacters"), std::string::npos);

    Open();
    Field("txtScan")->setText(QStringLiteral("smile \U0001F600"));
    // One character outside the basic plane, an emoji and a private-use character must all come
    // back exactly as written.
    Field("txt_SOUSE1")->setText(QStringLiteral("\U00020BB7\U0001F600\uE000"));
    ASSERT_TRUE(window_->close());
    Open();
    window_->tmrStartTimer();  // the second reading
    EXPECT_EQ(Field("txtScan")->text(), QStringLiteral("smile \U0001F600"));
    EXPECT_EQ(Field("txt_SOUSE1")->text(), QStringLiteral("\U00020BB7\U0001F600\uE000"));
}

}  // namespace
}  // namespace tabiro
