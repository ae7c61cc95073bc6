#include "app/text_area_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tabiro {
namespace {

TEST(TextAreaUtf8, LineBreaksBecomeCrLfAndComeBack) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"a\nb", "a\r\nb"},
        {u"\n\n", "\r\n\r\n"},
        {u"本\U0001F600文", "\xE6\x9C\xAC\xF0\x9F\x98\x80\xE6\x96\x87"},
        {u"\u240D\u240A", "\xE2\x90\x8D\xE2\x90\x8A"},  // stand-ins of lone CR and LF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextAreaUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf16OfTextArea(c.utf8), c.utf16);
    }
    // Other line breaks of Qt's strings are line breaks too; a CR or LF on its own stays.
    EXPECT_EQ(TextAreaUtf8(u"a\u2029b\u2028c"), "a\r\nb\r\nc");
    EXPECT_EQ(Utf16OfTextArea("a\rb\nc"), u"a\rb\nc");
}

TEST(TextAreaUtf8, PositionsFollowUtf16Units) {
    // a CR LF 本 😀 b: units 0 a, 1 break, 2 本, 3-4 😀, 5 b.
    const std::string text =
        "a\r\n\xE6\x9C\xAC\xF0\x9F\x98\x80"
        "b";
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 6}, {5, 10}, {6, 11}, {99, 11},
    };
    for (const auto& [unit, position] : cases) {
        EXPECT_EQ(PositionOfUnit(text, unit), position) << "unit " << unit;
    }
}

TEST(TextAreaUtf8, MovesCountUtf16UnitsEitherWay) {
    // a CR LF 本 😀 b: byte positions 0 a, 1 CR, 3 本, 6 😀, 10 b, 11 the end.
    const std::string text =
        "a\r\n\xE6\x9C\xAC\xF0\x9F\x98\x80"
        "b";
    EXPECT_EQ(CountUnits(text), 6u);
    EXPECT_EQ(CountUnits(text.substr(0, 2)), 2u);  // a lone CR is a unit of its own
    const struct {
        std::size_t from;
        long long units;
        std::size_t to;
    } cases[] = {
        {0, 0, 0},  {0, 1, 1},   {0, 2, 3},    {3, 1, 6},    {6, 2, 10},
        {6, 1, 10}, {0, 99, 11}, {11, -1, 10}, {10, -2, 6},  {10, -1, 6},
        {6, -1, 3}, {3, -1, 1},  {1, -1, 0},   {11, -99, 0}, {3, -2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveByUnits(text, c.from, c.units), c.to) << c.from << " by " << c.units;
    }
}

TEST(TextAreaUtf8, APositionFollowsTheTextThroughAChange) {
    const struct {
        const char* name;
        std::string before;  // '|' marks the position
        std::string after;   // '|' marks where it should stand
    } cases[] = {
        {"before the change", "ab|c> x\r\n", "ab|cx\r\n"},
        {"after the change", "first\r\n> line|\r\nlast", "first\r\nline|\r\nlast"},
        {"at the end", "> text\r\n|", "text\r\n|"},
        {"an insertion before it", "text|", "> text|"},
        {"inside a replaced span", "a XYZ| b", "a Q| b"},
        {"inside a removed span", "a XY|Z b", "a | b"},
        {"nothing changed", "ab|c", "ab|c"},
        {"everything changed", "ab|c", "xy|z"},
        {"a mark added to each line", "first| line\r\nsecond", "> first| line\r\n> second"},
        {"a mark taken from each line", "> first line\r\n> sec|ond", "first line\r\nsec|ond"},
        {"a mark on the line of a longer one", "one\r\ntw|o\r\n", "> one\r\n> tw|o\r\n"},
        {"more lines", "a|b\r\nc", "|x\r\ny\r\nz"},
        {"fewer lines", "a\r\nb\r\nc|d", "xyz|"},
        {"a mark taken from each line and the last line break", "> one\r\n> t|wo\r\n",
         "one\r\nt|wo"},
        {"lines joined", "one\r\ntw|o\r\nthree", "one tw|o\r\nthree"},
        {"an empty text before", "|", "|abc"},
        {"an empty text after", "ab|c", "|"},
        // 本 (E6 9C AC) and 未 (E6 9C AA) share their first two bytes, and the common end
        // starts inside the character.
        {"a character partly the same", "x\xE6\x9C\xAC|y", "x\xE6\x9C\xAA|y"},
        {"the common end starts with a LF", "a\rX|\nb", "a|\r\nb"},
        // 本 (E6 9C AC) and 坬 (E5 9C AC) share their last two bytes.
        {"a character's end the same", "QR|\xE6\x9C\xAC", "|\xE5\x9C\xAC"},
        {"not inside a CR LF", "ab|\r\n", "a\r\n|\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t at = c.before.find('|');
        std::string before = c.before;
        before.erase(at, 1);
        std::string after = c.after;
        const std::size_t expected = after.find('|');
        after.erase(expected, 1);
        EXPECT_EQ(MapThroughChange(before, after, at), expected);
    }
}

}  // namespace
}  // namespace tabiro
