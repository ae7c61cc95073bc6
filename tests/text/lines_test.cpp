/*
 * Tests line splitting and rewriting. Lines collects what LineWalk yields, so the first test can
 * pin down that only CR LF ends a line and that a closing CR LF adds no empty line. The rewrite
 * test checks how a BlankLineRule keeps, marks or drops empty lines, and that a false return from
 * the callback drops its line. LineStartBefore is checked against a table of texts and places.
 */
#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabiro {
namespace {

// Each view is copied into a std::string, so the expectations compare owned strings rather than
// views into the text.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    LineWalk walk(text);
    // The same view is filled on each call; Next returns false once the text is used up.
    std::string_view line;
    while (walk.Next(line)) lines.emplace_back(line);
    return lines;
}

TEST(LineWalk, SplitsAtCrLfOnly) {
    EXPECT_EQ(Lines(""), std::vector<std::string>{});
    // A lone CR LF yields one empty line, while the empty text yields none.
    EXPECT_EQ(Lines("\r\n"), std::vector<std::string>{""});
    EXPECT_EQ(Lines("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(Lines("a\r\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(Lines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    // A bare CR or a bare LF stays inside the line.
    EXPECT_EQ(Lines("a\rb\nc"), std::vector<std::string>{"a\rb\nc"});
}

TEST(RewriteLines, AppliesTheBlankLineRule) {
    // The line is appended unchanged; returning false for "drop" makes RewriteLines leave that
    // line out. Each kept line gets CR LF, even the last one, which had none.
    auto upper = [](std::string& out, std::string_view line) {
        out.append(line);
        return line != "drop";
    };
    EXPECT_EQ(RewriteLines("a\r\n\r\nb", BlankLineRule{}, upper), "a\r\n\r\nb\r\n");
    EXPECT_EQ(RewriteLines("a\r\n\r\nb", BlankLineRule::MarkedWhen(true, "> "), upper),
              "a\r\n> \r\nb\r\n");
    EXPECT_EQ(RewriteLines("a\r\n\r\nb", BlankLineRule::KeptWhen(false), upper), "a\r\nb\r\n");
    EXPECT_EQ(RewriteLines("a\r\ndrop\r\nb", BlankLineRule{}, upper), "a\r\nb\r\n");
}

TEST(LineStartBefore, FindsTheLastCrLfBeforeThePlace) {
    const struct {
        std::string text;
        std::size_t pos;
        std::size_t start;
    } cases[] = {
        {"abc", 0, 0},        {"abc", 2, 0},        {"a\r\nb", 3, 3},
        {"\r\nb", 2, 2},      {"a\nb", 2, 0},       {"a\r\nb\nc", 5, 3},
        {"a\r\n\r\nb", 5, 5}, {"a\r\rb\r\n", 4, 0}, {"a\r\nbc\r\n", 5, 3},
    };
    // Only a CR LF that ends at or before the place counts. In "a\r\nb\nc" at 5, the bare LF is
    // ignored and the result is 3. In "a\r\rb\r\n" at 4, the CR LF starts at the place itself, so
    // the result is 0.
    for (const auto& c : cases) EXPECT_EQ(LineStartBefore(c.text, c.pos), c.start) << c.text;
}

}  // namespace
}  // namespace tabiro
