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
        // Empty quoted lines, as mail writes them.
        {"> ", "", "> "},
        {"> > ", "", "> > "},
        {"＞＞", "", "> > "},
        // "| " takes one space; the second is the line's own.
        {"|  a", " a", ">  a"},
        // Forum anchors link to a post: they are never a mark.
        {">>123", ">>123", ">>123"},
        {"＞＞１２３", "＞＞１２３", "＞＞１２３"},
        {">>123-125 そうですね", ">>123-125 そうですね", ">>123-125 そうですね"},
        {">>12,15", ">>12,15", ">>12,15"},
        {"＞＞12", "＞＞12", "＞＞12"},
        {"> >>123", ">>123", "> >>123"},
        {">>>123", ">>123", "> >>123"},
        {">> 123", "123", "> > 123"},
        {">>1a", ">>1a", ">>1a"},
        // A name on a line of its own is no quotation.
        {"山田> 一行だけ", "山田> 一行だけ", "山田> 一行だけ"},
    };
    for (const auto& c : cases) {
        const std::string line = Sjis(c.line);
        EXPECT_EQ(UnquoteAllLines(line + "\r\n"), Sjis(c.unquoted) + "\r\n") << c.line;
        EXPECT_EQ(NormalizeQuoteMarks(line), Sjis(c.normalised)) << c.line;
    }
    EXPECT_EQ(UnquoteAllLines("> a\r\n>> b\r\nc"), "a\r\nb\r\nc");
}

// A name before the mark is one level where the line before or after carries the same name.
TEST(QuoteLevels, ANameBeforeTheMarkOnTwoLinesIsOneLevel) {
    const struct {
        const char* text;
        const char* unquoted;
        const char* normalised;
    } cases[] = {
        {"山田> お世話になります。\r\n山田> 明日伺います。\r\n了解です。\r\n",
         "お世話になります。\r\n明日伺います。\r\n了解です。\r\n",
         "> お世話になります。\r\n> 明日伺います。\r\n了解です。\r\n"},
        {"WM> a\r\nWM> > b\r\nWM>\r\nWM>> c", "a\r\nb\r\n\r\nc", "> a\r\n> > b\r\n> \r\n> > c"},
        // Full-width mark and space; eight characters is the longest name.
        {"ＡＢＣＤＥＦＧＨ＞　x\r\nＡＢＣＤＥＦＧＨ＞　y\r\n", "x\r\ny\r\n", "> x\r\n> y\r\n"},
        {"ABCDEFGHI> x\r\nABCDEFGHI> y\r\n", "ABCDEFGHI> x\r\nABCDEFGHI> y\r\n",
         "ABCDEFGHI> x\r\nABCDEFGHI> y\r\n"},
        // Two different names, a name with a space, a tag, a sum: no quotation.
        {"山田> a\r\n鈴木> b\r\n", "山田> a\r\n鈴木> b\r\n", "山田> a\r\n鈴木> b\r\n"},
        {"Mr X> a\r\nMr X> b\r\n", "Mr X> a\r\nMr X> b\r\n", "Mr X> a\r\nMr X> b\r\n"},
        {"<b> a\r\n<b> b\r\n", "<b> a\r\n<b> b\r\n", "<b> a\r\n<b> b\r\n"},
        {"x>y\r\nx>y\r\n", "x>y\r\nx>y\r\n", "x>y\r\nx>y\r\n"},
        // A name before an anchor is no quotation either.
        {"名無し>>12\r\n名無し>>13\r\n", "名無し>>12\r\n名無し>>13\r\n",
         "名無し>>12\r\n名無し>>13\r\n"},
        // A forum post: anchors stay, the quotation goes.
        {">>123\r\nそれは違う\r\n>>124-125\r\n> 元の書き込み\r\n",
         ">>123\r\nそれは違う\r\n>>124-125\r\n元の書き込み\r\n",
         ">>123\r\nそれは違う\r\n>>124-125\r\n> 元の書き込み\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnquoteAllLines(Sjis(c.text)), Sjis(c.unquoted)) << c.text;
        EXPECT_EQ(NormalizeQuoteMarks(Sjis(c.text)), Sjis(c.normalised)) << c.text;
    }
}

// Cut anywhere after a line break, the pieces give what the whole text gives.
TEST(QuoteLevels, PiecesGiveWhatTheWholeTextGives) {
    const std::string text = Sjis("山田> a\r\n山田> b\r\nc\r\nWM> d\r\nWM> e\r\n>>1\r\nf");
    for (const auto rewrite :
         {QuoteMarkRewriter::Rewrite::Unquote, QuoteMarkRewriter::Rewrite::Normalize}) {
        const std::string whole = QuoteMarkRewriter(rewrite).Feed(text, true);
        for (std::size_t cut = text.find("\r\n"); cut != std::string::npos;
             cut = text.find("\r\n", cut + 2)) {
            QuoteMarkRewriter pieces(rewrite);
            std::string out = pieces.Feed(text.substr(0, cut + 2), false);
            out += pieces.Feed(text.substr(cut + 2), true);
            EXPECT_EQ(out, whole) << cut;
        }
    }
}

}  // namespace
}  // namespace tabiro
