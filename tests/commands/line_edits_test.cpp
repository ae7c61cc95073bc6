#include "commands/line_edits.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

// ・ is 0x81 0x45, 。 is 0x81 0x42.
TEST(PrefixAndSuffix, FollowTheBlankLineOption) {
    EXPECT_EQ(PrefixLines("a\r\n\r\nb", "\x81\x45", true),
              "\x81\x45"
              "a\r\n\x81\x45\r\n\x81\x45"
              "b\r\n");
    EXPECT_EQ(PrefixLines("a\r\n\r\nb", "\x81\x45", false),
              "\x81\x45"
              "a\r\n\r\n\x81\x45"
              "b\r\n");
    EXPECT_EQ(PrefixLines("a\r\nb", "", true), "a\r\nb\r\n");
    EXPECT_EQ(SuffixLines("a", "\x81\x42", true), "a\x81\x42\r\n");
    EXPECT_EQ(SuffixLines("a\r\n\r\n", "!", true), "a!\r\n!\r\n");
    EXPECT_EQ(SuffixLines("a\r\n\r\n", "!", false), "a!\r\n\r\n");
    EXPECT_EQ(PrefixLines("", "x", true), "");
}

TEST(CutLinesAt, KeepsWhatStandsBeforeTheMark) {
    EXPECT_EQ(CutLinesAt("name: Tom\r\nage 5", ":"), "name\r\nage 5\r\n");
    EXPECT_EQ(CutLinesAt(":x\r\n\r\ny", ":"), "\r\n\r\ny\r\n");
    EXPECT_EQ(CutLinesAt("a:b", ""), "a:b\r\n");
    EXPECT_EQ(CutLinesAt("\x95\x5C\\x", "\\"), "\x95\x5C\r\n");  // 表 holds no backslash
}

TEST(LineTouchesSelection, CountsSharedBytesOrABlankLineInside) {
    struct Case {
        std::size_t lineStart, lineEnd, selStart, selLength;
        bool touched;
    };
    const Case cases[] = {
        {0, 5, 0, 0, true},                       // nothing selected: every line
        {0, 5, 4, 2, true},                       // shares byte 4
        {0, 5, 5, 3, false},                      // selection begins at the line's end
        {7, 9, 0, 7, false},                      // selection ends where the line begins
        {7, 7, 0, 7, true},                       // a blank line at the selection's end
        {7, 7, 7, 1, true},                       // a blank line at its start
        {9, 9, 0, 7, false}, {2, 6, 3, 1, true},  // inside one line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineTouchesSelection(c.lineStart, c.lineEnd, c.selStart, c.selLength), c.touched)
            << c.lineStart << "-" << c.lineEnd << " sel " << c.selStart << "+" << c.selLength;
    }
}

TEST(IndentLines, IndentsTouchedLines) {
    EXPECT_EQ(IndentLines("a\r\nb", "\t", 0, 0, true), "\ta\r\n\tb\r\n");
    EXPECT_EQ(IndentLines("a\r\nb", "    ", 0, 0, true), "    a\r\n    b\r\n");
    // Lines 2 and 3 selected with their CR LF (bytes 3 to 9); line 4 holds text or is blank.
    EXPECT_EQ(IndentLines("l1\r\nl2\r\nl3\r\nl4", "\t", 4, 8, true),
              "l1\r\n\tl2\r\n\tl3\r\nl4\r\n");
    EXPECT_EQ(IndentLines("l1\r\nl2\r\nl3\r\n\r\nl5", "\t", 4, 8, true),
              "l1\r\n\tl2\r\n\tl3\r\n\t\r\nl5\r\n");
    EXPECT_EQ(IndentLines("l1\r\nl2\r\nl3\r\n\r\nl5", "\t", 4, 8, false),
              "l1\r\n\tl2\r\n\tl3\r\n\r\nl5\r\n");
    // A selection from the end of line 1 touches only line 2.
    EXPECT_EQ(IndentLines("ab\r\ncd", "\t", 2, 3, true), "ab\r\n\tcd\r\n");
}

TEST(OutdentLines, RemovesOneStep) {
    EXPECT_EQ(OutdentLines("\t\ta", 0, 0), "\ta\r\n");
    EXPECT_EQ(OutdentLines("     b", 0, 0), " b\r\n");
    EXPECT_EQ(OutdentLines(" \tc", 0, 0), " \tc\r\n");
    EXPECT_EQ(OutdentLines("\ta\r\n\r\n\tb", 0, 3), "a\r\n\r\n\tb\r\n");
}

TEST(DoubleLines, WritesTouchedLinesTwice) {
    EXPECT_EQ(DoubleLines("ab\r\n\r\nc", 0, 0), "abab\r\n\r\ncc\r\n");
    EXPECT_EQ(DoubleLines("ab\r\ncd", 5, 1), "ab\r\ncdcd\r\n");
}

}  // namespace
}  // namespace tabiro
