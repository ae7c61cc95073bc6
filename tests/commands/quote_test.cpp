/*
 * Tests the quoting commands. QuoteLines puts "> " before each line except lines holding a skip
 * word, and its flag decides whether blank lines get the mark. QuoteEveryLine marks every line,
 * and QuoteLinesTellingSkipped also reports where the unmarked lines stand. UnquoteLines takes one
 * level away. Two randomised tests compare the byte-scanning versions with slow references built
 * on ForEachLine and RewriteLines, and every expected line ends in CR LF.
 */
#include "commands/quote.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "random_text.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

// The name only labels a failure; blank is passed as the flag that decides whether blank lines are
// marked.
struct QuoteCase {
    const char* name;
    std::string text;
    bool blank;
    std::string expected;
};

TEST(QuoteLines, QuotesEveryLineButGreetings) {
    // In the straddling case the 0x97 is the second byte of a double-byte character, so the skip
    // word's bytes appear only across a character boundary and the line is still quoted. A lone LF
    // does not end a line; only CR LF does.
    const QuoteCase cases[] = {
        {"empty text", "", true, ""},
        {"last line gains CR LF", "a", true, "> a\r\n"},
        {"no line after a final CR LF", "a\r\n", true, "> a\r\n"},
        {"blank line quoted", "a\r\n\r\nb", true, "> a\r\n> \r\n> b\r\n"},
        {"blank line bare", "a\r\n\r\nb", false, "> a\r\n\r\n> b\r\n"},
        {"only a blank line, on", "\r\n", true, "> \r\n"},
        {"only a blank line, off", "\r\n", false, "\r\n"},
        {"spaces are not blank", "   ", false, ">    \r\n"},
        {"quoted again", "> a", true, "> > a\r\n"},
        // 山田様 / いつもお世話になっております / 皆さん、こんにちは stay; お世話になります is
        // quoted
        {"name with 様", "\x8E\x52\x93\x63\x97\x6C", true, "\x8E\x52\x93\x63\x97\x6C\r\n"},
        {"courtesy formula",
         "\x82\xA2\x82\xC2\x82\xE0\x82\xA8\x90\xA2\x98\x62\x82\xC9\x82\xC8\x82\xC1\x82\xC4\x82\xA8"
         "\x82\xE8\x82\xDC\x82\xB7",
         true,
         "\x82\xA2\x82\xC2\x82\xE0\x82\xA8\x90\xA2\x98\x62\x82\xC9\x82\xC8\x82\xC1\x82\xC4\x82\xA8"
         "\x82\xE8\x82\xDC\x82\xB7\r\n"},
        {"greeting", "\x8A\x46\x82\xB3\x82\xF1\x81\x41\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD",
         true, "\x8A\x46\x82\xB3\x82\xF1\x81\x41\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n"},
        {"other courtesy wording is quoted",
         "\x82\xA8\x90\xA2\x98\x62\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB7", true,
         "> \x82\xA8\x90\xA2\x98\x62\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB7\r\n"},
        {"様 straddling ｗ and l", "\x82\x97l", true, "> \x82\x97l\r\n"},
        {"lone LF is part of the line", "a\nb", true, "> a\nb\r\n"},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(QuoteLines(c.text, c.blank), c.expected) << c.name;
}

// The start of a reply: the same marks on every line, the skip words' lines and blank ones too,
// in Shift_JIS as in UTF-8.
TEST(QuoteEveryLine, QuotesTheLinesQuoteLinesSkips) {
    const QuoteCase cases[] = {
        {"empty text", "", true, ""},
        {"name with 様 (Shift_JIS)", "\x8E\x52\x93\x63\x97\x6C\r\n\r\nb", true,
         "> \x8E\x52\x93\x63\x97\x6C\r\n> \r\n> b\r\n"},
        {"greeting (UTF-8)", "こんにちは\r\n山田様", true, "> こんにちは\r\n> 山田様\r\n"},
        {"quoted again", "> a", true, "> > a\r\n"},
    };
    // No flag is passed, so skip words and blank lines are ignored and every line, the empty one
    // included, gets the mark.
    for (const QuoteCase& c : cases) EXPECT_EQ(QuoteEveryLine(c.text), c.expected) << c.name;
    // Where QuoteLines quotes a line, QuoteEveryLine writes the same.
    EXPECT_EQ(QuoteEveryLine("a\r\n\r\nb"), QuoteLines("a\r\n\r\nb", true));
}

// The lines left unquoted are told by where they stand in the result, blank lines never among
// them.
TEST(QuoteLines, TellsWhichLinesItLeftUnquoted) {
    // 山田様 / 本文 / (blank) / お客様から
    const std::string text =
        "\x8E\x52\x93\x63\x97\x6C\r\nbody\r\n\r\n\x82\xA8\x8B\x71\x97\x6C\x82\xA9\x82\xE7";
    // Blank lines never appear in the list, so both settings must report the same two lines.
    for (const bool blank : {true, false}) {
        const QuoteResult quoted = QuoteLinesTellingSkipped(text, blank);
        EXPECT_EQ(quoted.text, QuoteLines(text, blank));
        ASSERT_EQ(quoted.skipped.size(), 2u);
        // Offsets point into the quoted result, not the input: the first line starts at 0 because
        // it gains no mark, while the last one is shifted by the marks added to the lines before
        // it.
        EXPECT_EQ(quoted.text.substr(quoted.skipped[0].offset, quoted.skipped[0].length),
                  "\x8E\x52\x93\x63\x97\x6C");
        EXPECT_EQ(quoted.text.substr(quoted.skipped[1].offset, quoted.skipped[1].length),
                  "\x82\xA8\x8B\x71\x97\x6C\x82\xA9\x82\xE7");
    }
    EXPECT_TRUE(QuoteLinesTellingSkipped("a\r\nb", true).skipped.empty());
}

// The skip words are found by scanning for their first bytes; this walks every character of
// every line instead, on texts where the words start at character starts and at second bytes.
TEST(QuoteLines, SkipsTheSameLinesAsACharacterWalk) {
    const std::string words[] = {"\x97\x6c",
                                 "\x82\xa8\x90\xa2\x98\x62\x82\xc9\x82\xc8\x82\xc1\x82\xc4",
                                 "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"};
    // The lone lead bytes let a skip word land on the second byte of a double-byte character,
    // where it must not count.
    const std::string pieces[] = {"\x82", "\x97", "\x81", "a", "l", "\r\n", "\x82\xa0", "  "};
    const auto holdsWord = [&](std::string_view line) {
        // The step is two bytes at a double-byte start, so a word is matched only where a
        // character begins.
        for (std::size_t i = 0; i < line.size(); i += StartsSearchDoubleByte(line, i) ? 2 : 1) {
            for (const std::string& w : words) {
                if (line.substr(i).starts_with(w)) return true;
            }
        }
        return false;
    };
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Texts grow with the round up to about 89 bytes; the last piece may overshoot the length.
        while (text.size() < static_cast<std::size_t>(round % 90)) {
            text += random() % 5 == 0 ? words[random() % 3] : pieces[random() % 8];
        }
        std::string expected;
        ForEachLine(text, [&](std::string_view line, std::size_t, bool) {
            // This mirrors QuoteLines with the blank flag off: empty lines stay bare, and every
            // line ends in CR LF.
            if (!line.empty() && !holdsWord(line)) expected += "> ";
            expected.append(line).append("\r\n");
        });
        ASSERT_EQ(QuoteLines(text, false), expected) << round;
    }
}

TEST(UnquoteLines, TakesOneLevelFromTheStartOfEachLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"> > a", "> a\r\n"},
        {">>a", ">a\r\n"},
        {">a", "a\r\n"},
        {">", "\r\n"},
        {"> ", "\r\n"},
        {"\x81\x84"
         "a",
         "\x81\x84"
         "a\r\n"},
        {" > a", " > a\r\n"},
        {"a", "a\r\n"},
        {"> a\r\n\r\n> b\r\n", "a\r\n\r\nb\r\n"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UnquoteLines(in), out) << in;
}

// Unquoting copies the text between marked lines in one piece; this takes line after line.
TEST(UnquoteLines, AgreesWithALineByLineRewrite) {
    const std::string pieces[] = {">", "> ", "\r\n", "\r", "\n", "a", "\x82\x84", " "};
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const std::string text = TextOfPieces(pieces, round % 60, random);
        // The reference drops "> " or, failing that, a single '>', so exactly one level goes from
        // each line.
        const std::string expected =
            RewriteLines(text, BlankLineRule{}, [](std::string& out, std::string_view line) {
                if (line.starts_with("> ")) {
                    line.remove_prefix(2);
                } else if (line.starts_with('>')) {
                    line.remove_prefix(1);
                }
                out.append(line);
                return true;
            });
        ASSERT_EQ(UnquoteLines(text), expected) << round;
    }
}

TEST(QuoteLines, UnquoteGivesBackEveryLine) {
    // Every line starts with something quoting must keep: a space, a bare '>' or a double-byte
    // character. Unquoting removes only the "> " that was added, so ">c" comes back unchanged.
    const std::string text = "a\r\n b\r\n>c\r\n\x82\xA0\r\n";
    EXPECT_EQ(UnquoteLines(QuoteLines(text, false)), text);
}

TEST(QuoteMarkForKeys, ShiftBeforeCtrl) {
    // Shift alone decides the double-byte mark whatever Ctrl is; Ctrl alone adds a space, and
    // neither gives the ASCII mark.
    EXPECT_EQ(QuoteMarkForKeys(true, true), "\x81\x84");
    EXPECT_EQ(QuoteMarkForKeys(true, false), "\x81\x84");
    EXPECT_EQ(QuoteMarkForKeys(false, true), "\x81\x84 ");
    EXPECT_EQ(QuoteMarkForKeys(false, false), "> ");
}

}  // namespace
}  // namespace tabiro
