/*
 * Tests ConditionalReplace line by line. A line holding the condition word gets the first
 * replacement at each match, and any other line gets the second; an empty replacement deletes the
 * match.
 */
#include "commands/conditional.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

TEST(ConditionalReplace, ChoosesTheReplacementByTheCondition) {
    EXPECT_EQ(ConditionalReplace("Ax\r\nBx\r\nC", "A", "x", "1", "2", false, true),
              "A1\r\nB2\r\nC\r\n");
    EXPECT_EQ(ConditionalReplace("xx\r\nab", "x", "x", "y", "", false, true), "yy\r\nab\r\n");
    EXPECT_EQ(ConditionalReplace("ax\r\nbx", "a", "x", "1", "", false, true), "a1\r\nb\r\n");
    // With the case flag set, both the condition and the searched word ignore case, so ABC meets
    // abc and both x and X become 1.
    EXPECT_EQ(ConditionalReplace("ABC x X", "abc", "x", "1", "2", true, true), "ABC 1 1\r\n");
    EXPECT_EQ(ConditionalReplace("ABC x X", "abc", "x", "1", "2", false, true), "ABC 2 X\r\n");
    EXPECT_EQ(ConditionalReplace("a\r\n\r\nb", "a", "q", "1", "2", false, true), "a\r\n\r\nb\r\n");
    // The last argument false drops the blank line, and every output line ends in CR LF, even the
    // unterminated last one.
    EXPECT_EQ(ConditionalReplace("a\r\n\r\nb", "a", "q", "1", "2", false, false), "a\r\nb\r\n");
    // The condition is tested before the replacement removes it.
    EXPECT_EQ(ConditionalReplace("ab", "a", "a", "", "z", false, true), "b\r\n");
}

}  // namespace
}  // namespace tabiro
