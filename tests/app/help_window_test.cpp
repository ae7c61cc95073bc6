// The help menu through the window offscreen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTextBrowser>
#include <fstream>

#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using HelpWindowTest = WindowFixture;

// mnuVERClick writes Version.htm into the folder and shows it in a non-modal 344×192 dialog,
// frmVersion, whose browser wbINFO shows the product name; closing the window deletes the file.
TEST_F(HelpWindowTest, VersionPageIsWrittenShownAndDeletedAtClose) {
    TAffiliate& window = Open();
    window.mnuVERClick();
    const auto page = ReadWholeFile(folder_ / "Version.htm");
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find(" Ver 1.020</font>"), std::string::npos);
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("frmVersion"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->size(), QSize(344, 192));
    EXPECT_TRUE(dialog->findChild<QTextBrowser*>(QStringLiteral("wbINFO"))
                    ->toPlainText()
                    .contains(QStringLiteral("Theタビロ！！")));
    window.mnuVERClick();  // a second click: the same window, a fresh page
    // Exactly one frmVersion child after the second click shows that the dialog is reused, not
    // created again.
    EXPECT_EQ(window.findChildren<QDialog*>(QStringLiteral("frmVersion")).size(), 1);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(fs::exists(folder_ / "Version.htm"));
}

// Each item launches its file only when that file exists under help, so the launch count goes from
// 0 to 2 only after both files are written.
TEST_F(HelpWindowTest, ReadMeAndGuideOpenOnlyWhatIsThere) {
    TAffiliate& window = Open();
    window.mnuReadMeClick();
    window.mnuUsesClick();  // no guide and no server: nothing is opened
    EXPECT_EQ(platform::TakeLaunchCountForTesting(), 0);
    fs::create_directories(folder_ / "help");
    std::ofstream(folder_ / "help" / "ReadMe.txt") << "read me";
    std::ofstream(folder_ / "help" / "index.htm") << "<html></html>";
    window.mnuReadMeClick();
    window.mnuUsesClick();
    EXPECT_EQ(platform::TakeLaunchCountForTesting(), 2);
}

TEST_F(HelpWindowTest, WhatTheDesktopCannotOpenIsNamed) {
    TAffiliate& window = Open();
    fs::create_directories(folder_ / "help");
    std::ofstream(folder_ / "help" / "ReadMe.txt") << "read me";
    std::ofstream(folder_ / "help" / "index.htm") << "<html></html>";
    platform::UseRecordedLaunches(true, false);  // a bare desktop: no handler for anything
    window.mnuReadMeClick();
    window.mnuUsesClick();
    window.mnuBackupClick();
    window.BitBtn1Click();
    // Four commands give four messages, in the order clicked. The first three name the path each
    // tried to open, and BitBtn1Click's message names a text editor instead.
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 4);
    const QString folder = QString::fromStdString(folder_.string());
    EXPECT_TRUE(shown[0].contains(folder + QStringLiteral("/help/ReadMe.txt")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(folder + QStringLiteral("/help/index.htm")))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains(folder + QStringLiteral("/Backup"))) << shown[2].toStdString();
    EXPECT_TRUE(shown[3].contains(QStringLiteral("テキストエディター")));
}

// UpdatePublicKey is written before ServerHost, but after close the two come back as ServerHost
// then UpdatePublicKey. They sit after chk_Esc7 and before the reply and check settings, so the
// written order does not follow the order read.
TEST_F(HelpWindowTest, ServerSettingsAreKeptAfterTheOtherSettings) {
    std::ofstream(folder_ / "tabiro.ini")
        << "UpdatePublicKey=RWQkey\r\nServerHost=www.example.jp\r\n";
    Open();
    ASSERT_TRUE(window_->close());
    const std::string settings = *ReadWholeFile(folder_ / "tabiro.ini");
    // The last line is compared as Shift_JIS bytes, since the settings file holds its Japanese
    // text in that code page.
    EXPECT_TRUE(settings.ends_with(
        "chk_Esc7=0\r\nServerHost=www.example.jp\r\nUpdatePublicKey=RWQkey\r\n"
        "ReflowWidth=70\r\nReflowHang=0\r\nQuoteDepth=2\r\nReplyName=\r\nReplyCompany=\r\n"
        "ReplySignature=\r\nReplyStyle=0\r\n"
        "SendCheckKinds=mail-unsafe,width,mixed,personal,"
        "honorific,frame,quotation\r\nSendCheckFixQuoted=0\r\nHistoryLimitMB=100\r\n" +
        SjisFromUtf8("ReplyAttribution=%Y年%m月%d日(%a) %H:%M、%n 様 <%e> からのメール:\r\n")))

        << settings;
}

}  // namespace
}  // namespace tabiro
