// Extraction and encodings driven through the window offscreen.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "text/cp932.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

using ExtractionWindowTest = WindowFixture;

TEST_F(ExtractionWindowTest, WholeTextCommandsAreStepsOfTheHistory) {
    TAffiliate& window = Open();
    const std::string mail = "From: taro@example.jp\r\nTo: hanako@example.jp\r\n";
    window.Memo()->SetBytes(mail);
    Click("cmd_CopyMail");
    EXPECT_EQ(MemoBytes(), "taro@example.jp;hanako@example.jp;");
    // The text before the extraction is kept as snapshot 1 of the history.
    EXPECT_EQ(Snapshot(1), mail);
    Click("cmdToBase64");
    Click("cmdFromBase64");
    EXPECT_EQ(MemoBytes(), "taro@example.jp;hanako@example.jp;");
    // Each of the three commands added one step, so the undo below lands on the Base64 text and
    // not on the mail.
    EXPECT_EQ(window.HistoryPosition(), 4);
    Click("cmdUndo");  // the Base64 form
    EXPECT_EQ(MemoBytes(), "dGFyb0BleGFtcGxlLmpwO2hhbmFrb0BleGFtcGxlLmpwOw==");
}

TEST_F(ExtractionWindowTest, HalfWidthFollowsTheSelectionAndShift) {
    TAffiliate& window = Open();
    const std::string text = SjisFromUtf8("ＡＡ\r\nＢＢ\r\nＣＣ");
    window.Memo()->SetBytes(text);
    // Byte 7 lies inside the second line only, so only that line is turned half width; the result
    // also ends with a CR LF the input lacked.
    window.Memo()->SelectBytes(text, 7, 1);
    Click("cmdZenHan");
    EXPECT_EQ(MemoBytes(), SjisFromUtf8("ＡＡ\r\nBB\r\nＣＣ\r\n"));
    // With Shift held, as the test's name says, the same button gives the file-name form shown,
    // built from the letters of all three lines.
    Hold(true, false);
    Click("cmdZenHan");
    EXPECT_EQ(MemoBytes(), "[DVDISO] AABBCC.iso");
    EXPECT_EQ(window.HistoryPosition(), 3);
}

TEST_F(ExtractionWindowTest, EucJpCommandsRefuseWhatIsAlreadyConverted) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("a\x82\xA0");
    Click("cmdToEUCJP");
    EXPECT_EQ(MemoBytes(), "a\xA4\xA2");
    Click("cmdToEUCJP");
    // A second conversion is refused with a message and adds no history step, so the position
    // stays 2.
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("既に内容はEUC-JPです")});
    EXPECT_EQ(window.HistoryPosition(), 2);
    Click("cmdFromEUCJP");
    EXPECT_EQ(MemoBytes(), "a\x82\xA0");
    Click("cmdFromEUCJP");
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("既に内容はShift_JISです")});
    EXPECT_EQ(window.HistoryPosition(), 3);
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "a\xA4\xA2");
}

TEST_F(ExtractionWindowTest, UrlFieldConvertsIntoItselfAndTheClipboard) {
    TAffiliate& window = Open();
    Field("txtURLDECENC")->setText(QStringLiteral("日本 語"));
    Click("cmdUrlEnc");
    EXPECT_EQ(Field("txtURLDECENC")->text(), QStringLiteral("%93%FA%96%7B+%8C%EA"));
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("%93%FA%96%7B+%8C%EA"));
    Click("cmdUrlDec");
    EXPECT_EQ(Field("txtURLDECENC")->text(), QStringLiteral("日本 語"));
    // An empty field still runs the command and leaves the clipboard empty; neither field command
    // adds a history step.
    Field("txtURLDECENC")->clear();
    Click("cmdUrlEnc");
    EXPECT_EQ(platform::ClipboardText(), QString());
    EXPECT_EQ(window.HistoryPosition(), 0);
}

}  // namespace
}  // namespace tabiro
