/*
 * Tests the Shift JIS helpers. The search matches only where a character begins, so a trail byte
 * or a lone byte is never mistaken for a match, and case folding touches only letters that stand
 * alone. The other helpers are checked for clamping, runtime-style integer reading, escapes,
 * cutting number formats and UTF-16 counting. The last test runs the search and replace helpers
 * over a large text.
 */
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace tabiro {
namespace {

using namespace std::string_literals;

// skip is passed as SjisPos's third argument. expected is a 1-based byte position, or 0 for no
// match, as the letter after a two-byte character shows with 3.
struct PosCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::size_t skip;
    std::size_t expected;
};

// With "aaa" and "aa", skip 0 finds 1 and skip 1 finds 2. Skip 2 leaves a single "a", which is too
// short, so the result is 0.
TEST(SjisPos, FindsOccurrencesOnlyWhereACharacterBegins) {
    const PosCase cases[] = {
        {"half-width katakana is no lead byte", "\xB1", "\xB1", 0, 1},
        {"second byte of a double-byte character",
         "\x82\xA0"
         "A",
         "\xA0", 0, 0},
        {"letter after a double-byte character",
         "\x82\xA0"
         "A",
         "A", 0, 3},
        {"overlapping, first", "aaa", "aa", 0, 1},
        {"overlapping, second", "aaa", "aa", 1, 2},
        {"overlapping, none left", "aaa", "aa", 2, 0},
        {"0xF0 is no lead byte for the search",
         "\xF0"
         "A",
         "A", 0, 2},
        {"empty pattern", "abc", "", 0, 0},
        {"empty text", "", "a", 0, 0},
        {"pattern longer than the rest", "ab", "abc", 0, 0},
        {"lead byte in the last position stands alone", "a\x82", "\x82", 0, 2},
        {"lead byte before 0x7F stands alone", "\x82\x7F", "\x7F", 0, 2},
        {"様 straddling ｗ and l is no match", "\x82\x97\x6C", "\x97\x6C", 0, 0},
    };
    for (const PosCase& c : cases) {
        EXPECT_EQ(SjisPos(c.text, c.pattern, c.skip), c.expected) << c.name;
    }
}

// Only single-byte letters are folded. A trail byte in the letter range stays as it is, so the two
// two-byte characters below do not match each other.
TEST(SjisPosNoCase, FoldsOnlyLettersThatStandAlone) {
    EXPECT_EQ(SjisPosNoCase("xyz", "YZ"), 2u);
    EXPECT_EQ(SjisPosNoCase("Hello", "hELLO"), 1u);
    // ア (0x83 0x41) must not find ヂ (0x83 0x61), in either direction.
    EXPECT_EQ(SjisPosNoCase("\x83\x61", "\x83\x41"), 0u);
    EXPECT_EQ(SjisPosNoCase("\x83\x41", "\x83\x61"), 0u);
    // The "a" trail byte at position 2 is skipped, so "A" is found at the letter standing at 3.
    EXPECT_EQ(SjisPosNoCase("\x83\x61"
                            "a",
                            "A"),
              3u);
    EXPECT_EQ(SjisPosNoCase("", "a"), 0u);
}

// CutToken returns the text before the first delimiter and leaves what follows the delimiter in
// text. With no delimiter, or an empty one, it takes everything and leaves text empty.
TEST(CutToken, TakesTheTextBeforeTheDelimiter) {
    std::string_view text = "abc";
    EXPECT_EQ(CutToken("\r\n", text), "abc");
    EXPECT_TRUE(text.empty());

    text = "\r\nx";
    EXPECT_EQ(CutToken("\r\n", text), "");
    EXPECT_EQ(text, "x");

    text = "a,b,c";
    EXPECT_EQ(CutToken(",", text), "a");
    EXPECT_EQ(text, "b,c");

    text = "abc";
    EXPECT_EQ(CutToken("", text), "abc");
    EXPECT_TRUE(text.empty());
}

// A count past the length gives the whole text, and a count of zero or below gives an empty
// string.
TEST(LeftRightStr, ClampToTheText) {
    EXPECT_EQ(LeftStr("abc", 5), "abc");
    EXPECT_EQ(LeftStr("abc", 0), "");
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abc", 0), "");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    EXPECT_EQ(RightStr("abc", 9), "abc");
}

// ValInt skips leading whitespace, including tab, CR and LF, takes an optional sign, stops at the
// first non-digit and gives 0 when there are no digits. Overflow wraps modulo 2^32: 4294967297 is
// 2^32 + 1 and gives 1, and 2147483648 is 2^31 and gives INT32_MIN.
TEST(ValInt, ReadsLikeTheRuntimeLibrary) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"", 0},
        {"  12abc", 12},
        {"+5", 5},
        {"10", 10},
        {" 7pt", 7},
        {"-3", -3},
        {"abc", 0},
        {"-", 0},
        {"\t\r\n 8", 8},
        {"4294967297", 1},
        {"2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ValInt(text), value) << text;
}

// DigitsOnly keeps ASCII digits only, so a two-byte character adds nothing. IsNumberText accepts
// the empty text and plain decimals, but rejects a sign or an exponent.
TEST(DigitsAndNumbers, KeepOrTestDigits) {
    EXPECT_EQ(DigitsOnly("1.0.2.0"), "1020");
    EXPECT_EQ(DigitsOnly("a\x82\x4F"), "");
    EXPECT_TRUE(IsNumberText(""));
    EXPECT_TRUE(IsNumberText("1.5"));
    EXPECT_FALSE(IsNumberText("-1.5"));
    EXPECT_FALSE(IsNumberText("1e5"));
}

// Scanning resumes after each replacement and never rereads inserted text. So "aaa" with "aa"
// becomes "ba", and "a" to "aa" doubles the text instead of looping.
TEST(ReplaceAllText, ReplacesLeftToRightWithoutOverlap) {
    EXPECT_EQ(ReplaceAllText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAllText("aaa", "a", "aa"), "aaaaaa");
    // 0xF0 0x41 is one character for the code page's table, so "A" is its second byte.
    EXPECT_EQ(ReplaceAllText("\xF0"
                             "A",
                             "A", "x"),
              "\xF0"
              "A");
    // The first backslash byte is the trail of a two-byte character, so only the later "\\n" is
    // replaced.
    EXPECT_EQ(ReplaceAllText("\x95\x5C"
                             "n\\n",
                             "\\n", "\n"),
              "\x95\x5C"
              "n\n");
    EXPECT_EQ(ReplaceAllText("xyz", "q", "r"), "xyz");
}

TEST(ReplaceAllNoCase, KeepsTheTextOutsideOccurrences) {
    EXPECT_EQ(ReplaceAllNoCase("Hello HELLO", "hello", "x"), "x x");
    EXPECT_EQ(ReplaceAllNoCase("aXb", "x", "Y"), "aYb");
    // Full-width Ａ and ａ are the same letter; ア and ヂ are not.
    EXPECT_EQ(ReplaceAllNoCase("\x82\x60", "\x82\x81", "a"), "a");
    EXPECT_EQ(ReplaceAllNoCase("\x83\x61", "\x83\x41", "x"), "\x83\x61");
}

// Each uppercase letter becomes a lowercase one of the same byte length, so positions found in the
// lowered copy line up with the original.
TEST(LowerCp932, KeepsTheByteLength) {
    EXPECT_EQ(LowerCp932("ABC\x82\x60\x83\x9F\x84\x40\x84\x4F\x84\x60"),
              "abc\x82\x81\x83\xBF\x84\x70\x84\x80\x84\x91");
    EXPECT_EQ(LowerCp932("\x83\x41"), "\x83\x41");
}

// A doubled backslash becomes a single one and is not read together with the next letter. An
// unknown escape such as \T stays as written.
TEST(ExpandEscapes, TurnsTheSevenEscapesIntoControlBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\\tb", "a\tb"},
        {"\\\\n", "\\\n"},
        {"\\T", "\\T"},
        {"\x95\x5Cn", "\x95\x5Cn"},  // 表n: the backslash byte belongs to 表
        {"\\a\\b\\f\\v\\r\\n\\t", "\a\b\f\v\r\n\t"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ExpandEscapes(in), out) << in;
}

// Digits past the pattern's places are cut, not rounded, and nothing is padded. "1.02049994468689"
// with "##.###" gives "1.020", and "123" with "##" keeps only "23".
TEST(FormatNumber, CutsWithoutRounding) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"##.##", "1.5", "1.5"},
        {"##.###", "-1.5", "-1.5"},
        {"##.###", "1.02049994468689", "1.020"},
        {"##.##", "1.02049994468689", "1.02"},
        {"##.###", "12", "12"},
        {"##.#", "1.5", "1.5"},
        {"##", "123", "23"},
        {"##.###", "0.000500000023748726", "0.000"},
    };
    for (const auto& [pattern, number, expected] : cases) {
        EXPECT_EQ(FormatNumber(pattern, number), expected) << pattern << " " << number;
    }
}

// A two-byte character, "a", CR and LF make 4 units. Each half-width katakana byte is one unit.
TEST(CharCount, CountsUtf16Units) {
    EXPECT_EQ(CharCount("\x82\xA0"
                        "a\r\n"),
              4u);
    EXPECT_EQ(CharCount(""), 0u);
    EXPECT_EQ(CharCount("\xB1\xB2"), 2u);
    EXPECT_EQ(CharCount("a\x82"), 2u);  // a lone lead byte at the end counts one
}

// Each of the 200000 lines ends in CR LF. Replacing CR LF with LF removes one byte per line, and
// folding "line" into "L" removes three bytes per line.
TEST(Primitives, StayLinearOnABigText) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "line \x82\xA0 number " + std::to_string(i) + "\r\n";
    EXPECT_EQ(SjisPos(text, "zzz", 0), 0u);
    EXPECT_EQ(ReplaceAllText(text, "\r\n", "\n").size(), text.size() - 200000);
    EXPECT_EQ(ReplaceAllNoCase(text, "LINE", "L").size(), text.size() - 3 * 200000);
}

}  // namespace
}  // namespace tabiro
