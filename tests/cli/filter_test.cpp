#include "cli/filter.h"

#include <gtest/gtest.h>

namespace tabiro::cli {
namespace {

TEST(Filter, QuotesAndUnquotesShiftJisText) {
    // 山田様 / こんにちは / 本文
    const std::string text =
        "\x8E\x52\x93\x63\x97\x6C\r\n\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n"
        "\x96\x7B\x95\xB6\r\n";
    FilterResult quoted = RunFilter({"quote"}, text);
    EXPECT_EQ(quoted.exitCode, 0);
    EXPECT_EQ(quoted.out,
              "\x8E\x52\x93\x63\x97\x6C\r\n\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n"
              "> \x96\x7B\x95\xB6\r\n");
    EXPECT_EQ(RunFilter({"unquote"}, quoted.out).out, text);
    EXPECT_EQ(RunFilter({"quote", "--no-blank"}, "a\r\n\r\nb").out, "> a\r\n\r\n> b\r\n");
    EXPECT_EQ(RunFilter({"quote"}, "a\r\n\r\nb").out, "> a\r\n> \r\n> b\r\n");
}

TEST(Filter, Utf8KeepsTheInputsLineEnds) {
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "本文\nです\n").out, "> 本文\n> です\n");
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "本文\r\n").out, "> 本文\r\n");
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "～−").out, "> ～－\r\n");
}

TEST(Filter, ReportsWhatCannotBeConverted) {
    FilterResult emoji = RunFilter({"quote", "--utf8"}, "ok\nab\xF0\x9F\x98\x80\n");
    EXPECT_EQ(emoji.exitCode, 1);
    EXPECT_TRUE(emoji.out.empty());
    EXPECT_NE(emoji.err.find("U+1F600 at line 2, column 3"), std::string::npos) << emoji.err;

    FilterResult notUtf8 = RunFilter({"quote", "--utf8"}, "a\xFF");
    EXPECT_EQ(notUtf8.exitCode, 1);
    EXPECT_NE(notUtf8.err.find("byte 2"), std::string::npos) << notUtf8.err;
}

TEST(Filter, WrongUsageExitsWithTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"nonsense"},
                                                 {"quote", "extra"},
                                                 {"quote", "--bogus"},
                                                 {"quote", "--sel", "x"}}) {
        FilterResult result = RunFilter(args, "a");
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

TEST(Filter, HelpAndVersion) {
    FilterResult help = RunFilter({"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("unquote"), std::string::npos);
    FilterResult version = RunFilter({"--version"}, "");
    EXPECT_EQ(version.out, "tabiro-text " TABIRO_VERSION "\n");
}

TEST(Filter, BytesWithoutACharacterPassThroughUnchanged) {
    const std::string bytes("\x00\x80\xFF\r\n\x87\x90\r\n", 9);
    EXPECT_EQ(RunFilter({"unquote"}, bytes).out, bytes);
}

}  // namespace
}  // namespace tabiro::cli
