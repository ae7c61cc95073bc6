/*
 * Tests ToHalfWidth, which narrows the Shift_JIS characters of its table (full-width letters,
 * digits, space, some symbols and katakana, voiced ones split in two) and leaves all others alone.
 * It also tests ConvertToHalfWidth, which applies this to the selected lines or, with its flag
 * set, builds a disc image file name.
 */
#include "commands/halfwidth.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

TEST(ToHalfWidth, ConvertsTheTableAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"ＡＢＣ　ｘｙｚ０９", "ABC xyz09"},
        {"ガ", "ｶﾞ"},
        {"パ", "ﾊﾟ"},
        {"ヴ", "ｳﾞ"},
        {"ラッバボ", "ﾗｯﾊﾞﾎﾞ"},
        {"＆！”＃＄％’（）＝＾＠．，－", "&!\"#$%'()=^@.,-"},
        {"“‘＊＋／：；＜＞？［］＿｛｝～｜", "“‘＊＋／：；＜＞？［］＿｛｝～｜"},
        {"。「」、・゛゜", "。「」、・゛゜"},
        {"ひらがな漢字ｱｲｳ abc", "ひらがな漢字ｱｲｳ abc"},
    };
    for (const auto& [full, half] : cases) {
        const std::string once = ToHalfWidth(Sjis(full));
        EXPECT_EQ(once, Sjis(half)) << full;
        // A second conversion must change nothing, since the output holds no character of the
        // table.
        EXPECT_EQ(ToHalfWidth(once), once) << full;
    }
    EXPECT_EQ(ToHalfWidth("\x81\x8F"), "\x5C");  // ￥
    EXPECT_EQ(ToHalfWidth(Sjis("ガパ")), "\xB6\xDE\xCA\xDF");
    EXPECT_EQ(ToHalfWidth("\x82"), "\x82");  // a lone lead byte is kept
}

TEST(ConvertToHalfWidth, TouchesSelectedLinesOnly) {
    const std::string text = Sjis("ＡＡ\r\nＢＢ\r\nＣＣ");
    EXPECT_EQ(ConvertToHalfWidth(text, 0, 0, false), "AA\r\nBB\r\nCC\r\n");
    // With 1 at byte 7, which falls inside ＢＢ after the 6 bytes of ＡＡ and CR LF, only the second
    // line changes. A zero length converts every line, even at offset 6.
    EXPECT_EQ(ConvertToHalfWidth(text, 7, 1, false), Sjis("ＡＡ\r\nBB\r\nＣＣ\r\n"));
    EXPECT_EQ(ConvertToHalfWidth(text, 6, 0, false), "AA\r\nBB\r\nCC\r\n");
    EXPECT_EQ(ConvertToHalfWidth("", 0, 0, false), "");
}

TEST(ConvertToHalfWidth, MakesADiscImageNameWithShift) {
    EXPECT_EQ(ConvertToHalfWidth("", 0, 0, true), "[DVDISO] .iso");
    EXPECT_EQ(
        ConvertToHalfWidth(Sjis("映画の題名\r\n製作年：２００１年\r\n製作国：日本"), 0, 0, true),
        Sjis("[DVDISO] 映画の題名：2001：日本.iso"));
    EXPECT_EQ(ConvertToHalfWidth("[dvdiso] x", 0, 0, true), "[dvdiso] x.iso");
    EXPECT_EQ(ConvertToHalfWidth("a.ISO b", 0, 0, true), "[DVDISO] a.ISO b");
}

}  // namespace
}  // namespace tabiro
