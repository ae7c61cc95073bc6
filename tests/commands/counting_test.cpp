/*
 * Tests three Shift_JIS helpers on fixed tables: a word count per line, stepping of numbers that
 * stand after separators, and the character-count caption. Each failing row is reported with its
 * input.
 */
#include "commands/counting.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

// Counting goes by removal, so a match formed by joining the text around a removed one counts too:
// aaabbb loses ab three times, through aabb and ab. A word spanning CR LF, or one starting on a
// second byte, never matches.
TEST(CountOccurrences, CountsRemovalsLineByLine) {
    const std::tuple<const char*, const char*, bool, std::size_t> cases[] = {
        {"abcabc\r\nabc", "abc", false, 3},
        {"aaaa", "aa", false, 2},
        {"aabb", "ab", false, 2},
        {"aaabbb", "ab", false, 3},
        {"ABC abc", "abc", true, 2},
        {"ABC abc", "abc", false, 1},
        {"a\r\nb", "a\r\nb", false, 0},
        {"\x82\x97l", "\x97l", false, 0},   // 様's bytes across ｗ and l
        {"\x83\x61", "\x83\x41", true, 0},  // ヂ is not ア
        {"xyz", "", false, 0},
    };
    for (const auto& [text, word, ignoreCase, n] : cases) {
        EXPECT_EQ(CountOccurrences(text, word, ignoreCase), n) << text << " / " << word;
    }
}

// Leading zeros drop (007 with step 0 gives 7) and numbers go past 32 bits. A minus sign stays in
// front of the stepped digits, so -1 with step 2 gives -3. Setting the third value true leaves the
// number after <= alone.
TEST(StepNumbers, StepsRunsAfterSeparators) {
    const std::tuple<const char*, std::int32_t, bool, const char*> cases[] = {
        {"x 1, 2, 3", 2, true, "x 3, 4, 5\r\n"},
        {"item1\r\n1 2", 2, true, "item1\r\n1 4\r\n"},
        {"ver1.2", 2, true, "ver1.2\r\n"},
        {"\t10", 2, true, "\t12\r\n"},
        {"a 1", -2, true, "a -1\r\n"},
        {"a -1", 2, true, "a -3\r\n"},
        {"x = 9;", 2, true, "x = 11;\r\n"},
        {"if (a <= 5)", 2, true, "if (a <= 5)\r\n"},
        {"if (a <= 5)", 2, false, "if (a <= 7)\r\n"},
        {"a==5", 2, false, "a==5\r\n"},
        {" \x82\x50\x82\x51", 2, true, " \x82\x50\x82\x51\r\n"},  // full-width digits
        {"x 007", 0, true, "x 7\r\n"},
        {"a\r\n\r\nb 1", 1, true, "a\r\n\r\nb 2\r\n"},
        {"n 4294967295", 1, true, "n 4294967296\r\n"},
        {"order 1234567890123456", 2, true, "order 1234567890123458\r\n"},
        {"x 5", INT32_MIN, true, "x -2147483643\r\n"},
        {"x 2147483647", 1, true, "x 2147483648\r\n"},
        {"x 3", -5, true, "x -2\r\n"},
        {"x 0", 0, true, "x 0\r\n"},
    };
    for (const auto& [text, step, skip, expected] : cases) {
        EXPECT_EQ(StepNumbers(text, step, skip), expected) << text << " by " << step;
    }
}

// A double-byte character counts once and CR and LF count one each. With the flag set, a backslash
// followed by n counts as one character, and empty text gives an empty caption.
TEST(CharCountCaption, CountsCharactersOfTheText) {
    EXPECT_EQ(CharCountCaption("\x82\xA0\x82\xA2\x82\xA4", false), "3 \x95\xB6\x8E\x9A");
    EXPECT_EQ(CharCountCaption("", false), "");
    EXPECT_EQ(CharCountCaption("a\\nb", false), "4 \x95\xB6\x8E\x9A");
    EXPECT_EQ(CharCountCaption("a\\nb", true), "3 \x95\xB6\x8E\x9A");
    EXPECT_EQ(CharCountCaption("a\r\n", false), "3 \x95\xB6\x8E\x9A");
}

}  // namespace
}  // namespace tabiro
