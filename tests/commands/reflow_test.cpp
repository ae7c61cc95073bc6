#include "commands/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// The reflowed lines in UTF-8.
std::vector<std::string> Lines(std::string_view sjis) {
    const std::string text = utf8::FromUtf16(cp932::Decode(sjis, cp932::LineBreaks::TextArea));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Reflowed(std::string_view utf8, int width) {
    return Lines(ReflowText(Sjis(utf8), width));
}

// Where a plain greedy wrap at 10 columns would put the character at the start of the second
// line (or an opening bracket at the end of the first), the rules move the break.
TEST(ReflowText, NoLineStartsWithAClosingMarkOrEndsWithAnOpeningOne) {
    for (const char* mark : {"、", "。", "，", "．", "・", "：", "；", "？", "！", "ー", "」",
                             "』", "）", "］", "｝", "〉", "》", "】", "〕", "ぁ", "っ", "ゃ",
                             "ゅ", "ょ", "ァ", "ッ", "ャ", "ュ", "ョ", "ヵ", "ヶ"}) {
        const std::vector<std::string> lines =
            Reflowed(std::string("あいうえお") + mark + "かきくけ\r\n", 10);
        ASSERT_GE(lines.size(), 2u) << mark;
        for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(mark)) << mark;
    }
    for (const char* mark : {"「", "『", "（", "［", "｛", "〈", "《", "【", "〔"}) {
        const std::vector<std::string> lines =
            Reflowed(std::string("あいうえ") + mark + "かきくけこ\r\n", 10);
        ASSERT_GE(lines.size(), 2u) << mark;
        for (const std::string& line : lines) EXPECT_FALSE(line.ends_with(mark)) << mark;
    }
}

TEST(ReflowText, KeepsWordsNumbersAndUrlsWhole) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three four five six\r\n", 10, {"one two", "three four", "five six"}},
        {"price 1,234,567.89 yen\r\n", 12, {"price", "1,234,567.89", "yen"}},
        {"see https://example.jp/a/b/c?q=1 now\r\n",
         12,
         {"see", "https://example.jp/a/b/c?q=1", "now"}},
        {"a supercalifragilistic word\r\n", 10, {"a", "supercalifragilistic", "word"}},
        {"well-known trade-off\r\n", 10, {"well-known", "trade-off"}},
        // Lines of a paragraph join: Japanese without a space, Latin with one.
        {"日本語の\r\n文章と\r\nEnglish\r\nwords\r\n", 30, {"日本語の文章と English words"}},
        // Mixed widths: half-width katakana count one column, full-width letters two.
        {"ｱｲｳｴｵｶｷｸｹｺｻｼ ＡＢＣＤＥ\r\n", 12, {"ｱｲｳｴｵｶｷｸｹｺｻｼ", "ＡＢＣＤＥ"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Reflowed(c.text, c.width), c.lines) << c.text;
}

TEST(ReflowText, EachQuotationIsAParagraphOfItsOwnAndCountsInTheWidth) {
    const std::string text =
        "> aaa bbb ccc ddd\r\n"
        "> eee\r\n"
        "> > fff ggg hhh\r\n"
        ">>iii\r\n"
        "\r\n"
        "＞ｊｊ kk\r\n"
        "| ll mm nn\r\n"
        "plain text here\r\n";
    EXPECT_EQ(Reflowed(text, 11), (std::vector<std::string>{
                                      "> aaa bbb",
                                      "> ccc ddd",
                                      "> eee",
                                      "> > fff ggg",
                                      "> > hhh iii",  // ">>" is the same quotation as "> >"
                                      "",
                                      "＞ｊｊ kk",
                                      "| ll mm nn",
                                      "plain text",
                                      "here",
                                  }));
}

TEST(ReflowText, ReflowingAgainChangesNothing) {
    const std::string text = Sjis(
        "> これは「テスト」です。日本語の文章を折り返して、読みやすくします。See "
        "https://example.jp/path?q=1 for details, well-known words 1,000.5 stay whole.\r\n"
        "> > 二段目の  引用 です。日本 語\r\n"
        "\r\n"
        "本文です。①②③ ｶﾀｶﾅ ＡＢＣ abc\r\n");
    for (int width : {10, 17, 30, 70, 1000}) {
        const std::string once = ReflowText(text, width);
        EXPECT_EQ(ReflowText(once, width), once) << width;
    }
}

TEST(ReflowText, OnlyTheSelectedLinesChangeAndNothingIsLost) {
    const std::string text = "keep this line as it is\r\naa bb cc\r\nlast line untouched";
    // The selection touches the second line only.
    EXPECT_EQ(ReflowText(text, 10, 26, 2),
              "keep this line as it is\r\naa bb cc\r\nlast line untouched");
    EXPECT_EQ(ReflowText(text, 10, 0, 0),
              "keep this\r\nline as it\r\nis aa bb\r\ncc last\r\nline\r\nuntouched");
    // Stand-ins of bytes without a character come back as they were.
    const std::string odd("a\x80 b\x00 c\r\n", 8);
    EXPECT_EQ(ReflowText(odd, 10), odd);
    EXPECT_EQ(ReflowText("", 70), "");
}

TEST(ParseReflowWidth, AcceptsTenToAThousand) {
    EXPECT_EQ(ParseReflowWidth("10"), 10);
    EXPECT_EQ(ParseReflowWidth("70"), 70);
    EXPECT_EQ(ParseReflowWidth("1000"), 1000);
    for (const char* bad : {"", "9", "1001", "-5", "7x", "x", " 70", "70.5"}) {
        EXPECT_EQ(ParseReflowWidth(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tabiro
