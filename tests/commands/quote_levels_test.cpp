#include "commands/quote_levels.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

TEST(QuoteLevels, EveryMixOfMarksIsTakenAwayOrWrittenAsOne) {
    const struct {
        const char* line;
        const char* unquoted;
        const char* normalised;
    } cases[] = {
        {"> a", "a", "> a"},
        {"> > a", "a", "> > a"},
        {">>a", "a", "> > a"},
        {"> >a", "a", "> > a"},
        {"＞＞ a", "a", "> > a"},
        {"＞　本文", "本文", "> 本文"},
        {"| > a", "a", "> > a"},
        {">  two spaces", " two spaces", ">  two spaces"},
        {"|no space is no mark", "|no space is no mark", "|no space is no mark"},
        {" > indented", " > indented", " > indented"},
        {"no quotation", "no quotation", "no quotation"},
        {">", "", "> "},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const std::string line = Sjis(c.line);
        EXPECT_EQ(UnquoteAllLines(line + "\r\n"), Sjis(c.unquoted) + "\r\n") << c.line;
        EXPECT_EQ(NormalizeQuoteMarks(line), Sjis(c.normalised)) << c.line;
    }
    EXPECT_EQ(UnquoteAllLines("> a\r\n>> b\r\nc"), "a\r\nb\r\nc");
}

}  // namespace
}  // namespace tabiro
