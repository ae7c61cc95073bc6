/*
 * Tests line deletion and trimming on Shift_JIS text. DeleteLinesContaining is checked against a
 * line-by-line reference on random texts, and CutBeforeWord, CutAfterWord and StripLineEnds on
 * fixed cases. The last argument of each call decides whether blank lines survive, and every
 * output line ends in CR LF.
 */
#include "commands/line_deletion.h"

#include <gtest/gtest.h>

#include <random>

#include "random_text.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

TEST(DeleteLinesContaining, DropsLinesWithTheWord) {
    // With the last argument true the blank second line stays; with false it goes. A deleted line
    // leaves no blank line behind.
    EXPECT_EQ(DeleteLinesContaining("a1\r\n\r\nb2\r\na3", "a", false, true), "\r\nb2\r\n");
    EXPECT_EQ(DeleteLinesContaining("a1\r\n\r\nb2\r\na3", "a", false, false), "b2\r\n");
    EXPECT_EQ(DeleteLinesContaining("abc\r\nx", "ABC", true, true), "x\r\n");
    EXPECT_EQ(DeleteLinesContaining("abc\r\nx", "ABC", false, true), "abc\r\nx\r\n");
    EXPECT_EQ(DeleteLinesContaining("a\tb\r\nc", "\t", false, true), "c\r\n");
}

// The usual case searches the whole text and copies the lines between matches in one piece;
// this reads line after line, on texts where matches start at second bytes and touch line ends.
TEST(DeleteLinesContaining, AgreesWithALineByLineReading) {
    const std::string pieces[] = {"ab", "a", "b", "\x82", "\x82\xa0", "\r\n", "\r", "\n", " "};
    const std::string words[] = {"ab",
                                 "b\r",
                                 "\nab",
                                 "\x82\xa0",
                                 "\xa0"
                                 "a",
                                 "b",
                                 "\r\n"};
    std::mt19937 random(13);
    for (int round = 0; round < 600; ++round) {
        const std::string text = TextOfPieces(pieces, round % 40, random);
        // Picks one of the 7 words; some start on a trail byte or hold part of a line end.
        const std::string& word = words[random() % 7];
        // The default BlankLineRule with this lambda is the reference. A line is kept by appending
        // it and returning true. It is dropped by returning false without appending when SjisPos
        // gives a nonzero position, meaning the word was found.
        const std::string expected =
            RewriteLines(text, BlankLineRule{}, [&](std::string& out, std::string_view line) {
                if (SjisPos(line, word, 0) != 0) return false;
                out.append(line);
                return true;
            });
        // The whole-text path must equal this reference exactly, blank-line handling included.
        ASSERT_EQ(DeleteLinesContaining(text, word, false, true), expected) << round;
    }
}

TEST(CutBeforeAndAfterWord, KeepOrDropTheWord) {
    struct Case {
        const char* name;
        bool before, dropWord, ignoreCase;
        const char* text;
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        {"before, word kept", true, false, false, "x:y:z", ":", ":y:z\r\n"},
        {"before, word dropped", true, true, false, "x:y:z", ":", "y:z\r\n"},
        {"after, word kept", false, false, false, "x:y:z", ":", "x:\r\n"},
        {"after, word dropped", false, true, false, "x:y:z", ":", "x\r\n"},
        {"field's spelling kept", false, false, true, "Hello World", "world", "Hello world\r\n"},
        {"not found case-sensitive", false, false, false, "Hello World", "world",
         "Hello World\r\n"},
        {"before, case-blind", true, true, true, "aXb", "x", "b\r\n"},
        {"line without the word", true, false, false, "abc", ":", "abc\r\n"},
    };
    // CutBeforeWord keeps the text from the word on, and CutAfterWord keeps it up to the word;
    // dropWord removes the word itself. A case-blind match writes the word as given, so World
    // becomes world.
    for (const Case& c : cases) {
        const std::string result =
            c.before ? CutBeforeWord(c.text, c.word, c.dropWord, c.ignoreCase, true)
                     : CutAfterWord(c.text, c.word, c.dropWord, c.ignoreCase, true);
        EXPECT_EQ(result, c.expected) << c.name;
    }
    // Blank-line dropping applies here too: a:b becomes a, and the blank line after it is gone.
    EXPECT_EQ(CutAfterWord("a:b\r\n\r\nc", ":", true, false, false), "a\r\nc\r\n");
}

TEST(StripLineEnds, RemovesWholeCharactersAsOftenAsTheyStand) {
    // はい。。。 -> はい
    EXPECT_EQ(StripLineEnds("\x82\xCD\x82\xA2\x81\x42\x81\x42\x81\x42", "\x81\x42", true),
              "\x82\xCD\x82\xA2\r\n");
    // Five spaces hold two whole copies of the two-space word, so one space is left.
    EXPECT_EQ(StripLineEnds("a     ", "  ", true), "a \r\n");
    // The false flag drops the original blank line, while the line emptied by stripping both x
    // characters is kept.
    EXPECT_EQ(StripLineEnds("xx\r\n\r\ny", "x", false), "\r\ny\r\n");  // emptied line stays
    EXPECT_EQ(StripLineEnds("\x97\x6C", "l", true), "\x97\x6C\r\n");   // 様 ends in no "l"
    EXPECT_EQ(StripLineEnds("ab", "abc", true), "ab\r\n");
}

}  // namespace
}  // namespace tabiro
