/*
 * Tests ApplyReplacementRow through a thin Apply wrapper. Each case swaps every match of one side
 * of a row for the other side, in either direction, and compares the whole result. Case folding
 * and escape expansion are optional.
 */
#include "commands/replacement.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

// ignoreCase defaults to false so that most cases can leave it out.
std::string Apply(std::string_view text, ReplacementRow row, ReplaceDirection d,
                  bool ignoreCase = false) {
    return ApplyReplacementRow(text, row, d, ignoreCase);
}

TEST(ReplacementRow, WorksInBothDirections) {
    const ReplacementRow row{"abc", "xyz", false};
    const std::string forward = Apply("abc xyz abc", row, ReplaceDirection::Forward);
    EXPECT_EQ(forward, "xyz xyz xyz");
    EXPECT_EQ(Apply(forward, row, ReplaceDirection::Reverse), "abc abc abc");
    EXPECT_EQ(Apply("aaa", {"aa", "b"}, ReplaceDirection::Forward), "ba");
    EXPECT_EQ(Apply("aaa", {"a", "aa"}, ReplaceDirection::Forward), "aaaaaa");
    EXPECT_EQ(Apply("a", {"a", "b"}, ReplaceDirection::Forward), "b");  // no CR LF added
    EXPECT_EQ(Apply("abc", {"b", ""}, ReplaceDirection::Forward), "ac");
    // Searching in reverse for an empty right side changes nothing, so "abc" comes back as it was.
    EXPECT_EQ(Apply("abc", {"b", ""}, ReplaceDirection::Reverse), "abc");
}

TEST(ReplacementRow, IgnoresCaseWithShift) {
    EXPECT_EQ(Apply("abc ABC aBc", {"abc", "x"}, ReplaceDirection::Forward, true), "x x x");
    EXPECT_EQ(Apply("abc ABC aBc", {"abc", "x"}, ReplaceDirection::Forward, false), "x ABC aBc");
}

TEST(ReplacementRow, ExpandsEscapesWhenTheBoxIsChecked) {
    // With the row's third field true, "\\r\\n" in the row stands for a real CR LF. With it false,
    // as on the next line, the backslash text itself is matched.
    EXPECT_EQ(Apply("a\r\nb\r\n", {"\\r\\n", "", true}, ReplaceDirection::Forward), "ab");
    EXPECT_EQ(Apply("a\\r\\nb", {"\\r\\n", "", false}, ReplaceDirection::Forward), "ab");
    EXPECT_EQ(Apply("a\tb", {"\\t", ",", true}, ReplaceDirection::Forward), "a,b");
    EXPECT_EQ(Apply("a,b", {"\\t", ",", true}, ReplaceDirection::Reverse), "a\tb");
}

TEST(ReplacementRow, MatchesOnlyWholeCharacters) {
    // "l" is not the second byte of 様 (0x97 0x6C).
    EXPECT_EQ(Apply("\x97\x6C"
                    "l",
                    {"l", "L"}, ReplaceDirection::Forward),
              "\x97\x6C"
              "L");
}

}  // namespace
}  // namespace tabiro
