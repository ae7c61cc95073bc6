/*
 * Checks that VersionPageHtml builds a 17-line Shift_JIS page with the given version in its
 * heading, and that UsageGuideTarget gives a file URL to the local guide when its flag is true,
 * otherwise an http URL on the given host, and nothing when that host is empty.
 */
#include "help/version_page.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

TEST(VersionPageHtml, HasItsSeventeenLinesInShiftJis) {
    const std::string page = VersionPageHtml("1.020");
    std::vector<std::string> lines;
    std::string_view rest = page;
    // Splits on CRLF; the ASSERT_NE makes the last line need its CRLF too.
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        ASSERT_NE(end, std::string_view::npos);
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "<html>");
    // The page's bytes are Shift_JIS, so the UTF-8 literal is converted before comparing.
    EXPECT_EQ(lines[2], SjisFromUtf8("<title>バージョン情報</title>"));
    EXPECT_EQ(lines[3],
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">");
    EXPECT_EQ(lines[5], "<body bgcolor=\"EEFFCC\">");
    EXPECT_EQ(lines[9],
              SjisFromUtf8("    <td nowrap><font size=\"4\"><font color=\"FF0000\">The</font>"
                           "<font color=\"00CC00\">タビロ！！</font><BR><BR><font "
                           "color=\"3333FF\"> Ver 1.020</font></font><br><br>"));
    EXPECT_TRUE(lines[10].starts_with("      <font size=\"2\"><br>"));
    EXPECT_TRUE(lines[10].ends_with("<br><br>"));
    EXPECT_EQ(lines[16], "</html>");
}

TEST(UsageGuideTarget, PrefersTheLocalGuide) {
    // The space in the folder becomes %20.
    EXPECT_EQ(UsageGuideTarget("/opt/my tools/", true, "www.example.jp"),
              "file:///opt/my%20tools/help/index.htm");
    EXPECT_EQ(UsageGuideTarget("/opt/", false, "www.example.jp"),
              "http://www.example.jp/soft/tabiro/help/");
    EXPECT_EQ(UsageGuideTarget("/opt/", false, ""), "");
}

}  // namespace
}  // namespace tabiro
