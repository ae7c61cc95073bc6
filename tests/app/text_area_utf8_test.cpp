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

}  // namespace
}  // namespace tabiro
