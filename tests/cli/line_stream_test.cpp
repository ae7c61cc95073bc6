// The filter's commands that run piece by piece give byte for byte what they give on the whole
// text, wherever the reads cut the input: inside a double-byte character, between CR and LF,
// inside an address, a URL or a number.
#include "cli/line_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/filter.h"
#include "piece_commands.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

// Reads `text` in pieces whose sizes come from `sizes` in turn.
Reader ReaderOf(const std::string& text, std::vector<std::size_t> sizes) {
    auto at = std::make_shared<std::size_t>(0);
    auto turn = std::make_shared<std::size_t>(0);
    return [&text, sizes, at, turn](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
        const std::size_t want = std::min(capacity, sizes[(*turn)++ % sizes.size()]);
        const std::size_t n = std::min(want, text.size() - *at);
        std::memcpy(buffer, text.data() + *at, n);
        *at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

// Shift_JIS with its line ends as they are, in UTF-8.
std::string Utf8FromSjis(std::string_view sjis) {
    return utf8::FromUtf16(cp932::Decode(sjis, cp932::LineBreaks::AsIs));
}

FilterResult Streamed(const std::vector<std::string>& args, const std::string& text,
                      std::vector<std::size_t> sizes, std::string& out) {
    out.clear();
    const std::optional<FilterResult> result = StreamFilter(
        args, ReaderOf(text, std::move(sizes)),
        [&](std::string_view bytes) {
            out.append(bytes);
            return true;
        },
        4096);  // small pieces: the 5000-byte line is longer than one
    EXPECT_TRUE(result.has_value());
    return result.value_or(FilterResult{});
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        "",
        "one line without a break",
        "a\r\n\r\nb\r\n",
        "\r\n\r\n",
        "lone\rcr and lone\nlf\r\r\n\n",
        // Lines ended by CR LF that hold LF alone (inside a line to the line commands): marks
        // after an LF, blank lines, a lone CR before an LF, the word or skip word in a line's
        // second part, and a text ending in an LF.
        "a\nb\r\n> c\n> d\r\n\n>e\n\r\n\r\n>\n>> a\r\nx\r\n\ny\rz\n",
        SjisFromUtf8("山田様\n> 引用\r\n> a\n本文 様\r\n\n\r\n> \nお世話になっております\r\n"
                     "ｱ\nA\na\n\r\n\r\r\n\n\n"),
        "no line end but\nLF\n\n\n",
        SjisFromUtf8("山田様\r\nお世話になります。\r\n> 引用です\r\n"
                     "mail taro@example.jp tel 03-1234-5678 ＵＲＬ https://example.jp/a?b=1\r\n"
                     "ｶﾞｲﾄﾞ ①② 12,345 x 1, 2, 3\r\n"),
        std::string(5000, 'x') + "\r\n" + std::string(3, '\x82') + "\r\nend",
        // Base64 as mail carries it, and with padding and stray bytes inside.
        "gqCCooKkgqaCqA==\r\nQUJDREVGR0g=\r\nSQ\r\n",
        "QU=JD R\x82\xA0"
        "EVG\r\nR0h=JS\r\n===",
        // URLs after lines without one, and several on a line.
        "a\r\nhttp://x.jp/%3f\r\nb\r\n\r\nftp://y z ttp://w\r\nc",
        // Names before marks, whose quotation depends on the line before or after.
        "WM> a\r\nWM> b\r\nWM> c\r\nx> d\r\n>>12\r\nx> e\r\nx> f",
        // EUC-JP, the guess told only after a long line of ASCII, and the end-of-text byte.
        std::string(5000, 'x') + "\r\n\xA4\xA2\xA4\xA4\r\n\x8E\xB1\r\n",
        "abc\r\n\xA4\xA2\x1A\r\nmore \xA4\xA4\r\n",
        "\x88\x9F\x1A\r\n\x82\xA0\r\n",
    };
    const std::filesystem::path seeds =
        std::filesystem::path(TABIRO_SOURCE_DIR) / "fuzz" / "seeds" / "commands";
    int taken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        if (++taken > 25) break;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        texts.push_back(bytes.str());
    }
    return texts;
}

using testing::PieceCommands;

TEST(StreamFilter, EveryLineCommandGivesWhatTheWholeTextGives) {
    const std::vector<std::vector<std::string>> commands = PieceCommands();
    std::mt19937 random(19);
    std::string out;
    for (const std::string& text : Texts()) {
        for (const auto& args : commands) {
            const FilterResult whole = RunFilter(args, text);
            for (std::vector<std::size_t> sizes :
                 {std::vector<std::size_t>{1},
                  {2},
                  {3},
                  {7},
                  {64},
                  {random() % 13 + 1, random() % 13 + 1, random() % 300 + 1}}) {
                const FilterResult streamed = Streamed(args, text, sizes, out);
                ASSERT_EQ(out, whole.out) << args[0] << " read by " << sizes[0];
                ASSERT_EQ(streamed.exitCode, whole.exitCode) << args[0];
                ASSERT_EQ(streamed.err, whole.err) << args[0];
            }
        }
    }
}

// A megabyte of mail, in the pieces the filter really reads (64 KB), gives what the whole text
// gives: every cut lands somewhere in Japanese text, an address, a URL or a number.
TEST(StreamFilter, OnAMegabyteOfMailEveryCommandGivesWhatTheWholeTextGives) {
    const std::string sample = SjisFromUtf8(
        "お世話になっております。山田様　ＡＢＣ商事の鈴木です。ｱｲｳｴｵ ｶﾞｷﾞ ①②\r\n"
        "連絡先: taro@example.co.jp, ＴＥＬ 03-1234-5678 ｈａｎａ＠ｅｘａｍｐｌｅ．ｊｐ\r\n"
        "詳しくは http://www.example.jp/page.html?id=1&x=1 をご覧ください＞1, 2\r\n"
        "> 引用された行 12\tタブ\t値 = 3;\r\n\r\n> > ｔｔｐ://example.jp/%3fq ttp://x.jp\r\n"
        "gqCCooKkgqaCqA==\r\n");
    std::string text;
    for (int copy = 0; text.size() < (1 << 20); ++copy) {
        text += sample;
        text += std::to_string(copy) + (copy % 7 == 0 ? "\r" : "") + "\r\n";
    }
    std::string out;
    for (const auto& args : PieceCommands()) {
        const FilterResult whole = RunFilter(args, text);
        out.clear();
        const std::optional<FilterResult> streamed =
            StreamFilter(args, ReaderOf(text, {65536}), [&](std::string_view bytes) {
                out.append(bytes);
                return true;
            });
        ASSERT_TRUE(streamed.has_value()) << args[0];
        ASSERT_EQ(streamed->exitCode, whole.exitCode) << args[0];
        ASSERT_TRUE(out == whole.out) << args[0];  // not printed: a megabyte each
    }
}

// UTF-8 text, made Shift_JIS a piece at a time for the line commands: lines ended by LF alone
// (a Unix text, told by the first line end), by CR LF, or mixed; characters beyond the code
// page; bytes that are not UTF-8 (told at the same byte, after what came before went out).
TEST(StreamFilter, LineCommandsOnUtf8GiveWhatTheWholeTextGives) {
    const FilterLocale utf8{files::FileEncoding::Utf8, false};
    const std::vector<std::string> texts = {
        "",
        "本文",
        "山田様\nお世話になります。\n> 引用です😀\n\n>> 二段\n末尾",
        "山田様\r\n> 引用\n本文 様\r\n\r\n> x\ny\r\n😀🍣\n",
        "a\nb\r\nc\r\n\n> d",
        "lone\rcr\r\r\n\n",
        std::string(5000, 'x') + "\n" + "ｶﾞｲﾄﾞ 𠮷野家 ①②\n" + std::string(5000, 'y'),
        std::string(5000, 'x') + "\r\n" + std::string(6000, 'z') + "\nあ\n",
        "ok\nbad \xFF byte\n",
    };
    std::mt19937 random(23);
    std::string out;
    for (const std::string& text : texts) {
        for (const auto& args : PieceCommands()) {
            // The EUC-JP conversions take the text whole when one side is converted.
            if (args[0] == "to-eucjp" || args[0] == "from-eucjp") continue;
            const FilterResult whole = RunFilter(args, text, utf8);
            const bool refused = whole.exitCode != 0;
            for (std::vector<std::size_t> sizes :
                 {std::vector<std::size_t>{1},
                  {64},
                  {random() % 13 + 1, random() % 13 + 1, random() % 300 + 1}}) {
                out.clear();
                const std::optional<FilterResult> streamed = StreamFilter(
                    args, ReaderOf(text, sizes),
                    [&](std::string_view bytes) {
                        out.append(bytes);
                        return true;
                    },
                    4096, utf8);
                ASSERT_TRUE(streamed.has_value()) << args[0];
                if (!refused) {
                    ASSERT_EQ(out, whole.out) << args[0] << " read by " << sizes[0];
                }
                ASSERT_EQ(streamed->exitCode, whole.exitCode) << args[0];
                ASSERT_EQ(streamed->err, whole.err) << args[0];
            }
        }
    }
}

TEST(StreamFilter, WholeTextCommandsAndOptionsAreLeftToTheWholeText) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"quote", "--encoding", "EUC-JP"},
             {"to-eucjp", "--utf8"},
             {"indent", "--sel", "0:1"},
             {"halfwidth", "--iso"},
             {"replace", "\\r\\n", "x", "--esc"},
             {"reflow"},
             {"unwrap"},
             {"guess"},
             {"count", "a"},
             {"mask"},
             {"no-such-command"},
             {"--help"},
         }) {
        EXPECT_FALSE(StreamFilter(args, ReaderOf("a", {1}), [](std::string_view) { return true; }))
            << args[0];
    }
}

TEST(StreamFilter, FailuresEndWithExitStatusOne) {
    std::string out;
    // A refusal for the arguments comes before anything is written.
    const FilterResult refused = Streamed({"delete-lines", ""}, "a\r\nb\r\n", {1}, out);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(refused.err, RunFilter({"delete-lines", ""}, "a\r\nb\r\n").err);
    // So it does when the lines end in LF alone, and no piece holds a whole line.
    for (const std::string& text : {std::string("a\nb\n"), std::string(9000, 'x') + "\n"}) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{4096}}) {
            const FilterResult lf = Streamed({"delete-lines", ""}, text, {size}, out);
            EXPECT_EQ(lf.exitCode, 1) << text.size() << " in pieces of " << size;
            EXPECT_EQ(out + lf.out, "") << text.size() << " in pieces of " << size;
        }
    }

    const std::string big(3 << 20, 'a');
    const auto failing =
        StreamFilter({"quote"}, ReaderOf(big, {1 << 20}), [](std::string_view) { return false; });
    ASSERT_TRUE(failing.has_value());
    EXPECT_EQ(failing->exitCode, 1);
    const auto unreadable = StreamFilter(
        {"quote"}, [](char*, std::size_t) -> std::ptrdiff_t { return -1; },
        [](std::string_view) { return true; });
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_EQ(unreadable->exitCode, 1);
    EXPECT_EQ(unreadable->err, "tabiro-text: cannot read standard input\n");
}

// A character that finds no code names the line it stands on in the whole input, however many
// pieces came before it.
TEST(StreamFilter, AnUnencodableCharacterNamesItsLineInTheWholeInput) {
    std::string text;
    for (char32_t c = 0x3400; c < 0x3400 + 3000; ++c) {  // more than the user-defined codes
        text += utf8::FromUtf16(std::u16string(1, static_cast<char16_t>(c))) + "\n";
    }
    const FilterLocale utf8{files::FileEncoding::Utf8, false};
    const FilterResult whole = RunFilter({"quote"}, text, utf8);
    ASSERT_EQ(whole.exitCode, 1);
    ASSERT_NE(whole.err.find("at line "), std::string::npos) << whole.err;
    std::string out;
    const std::optional<FilterResult> streamed = StreamFilter(
        {"quote"}, ReaderOf(text, {4096}),
        [&](std::string_view bytes) {
            out.append(bytes);
            return true;
        },
        4096, utf8);
    ASSERT_TRUE(streamed.has_value());
    EXPECT_EQ(streamed->exitCode, 1);
    EXPECT_EQ(streamed->err, whole.err);
}

// Masking takes its items from the whole text and masks them wherever they stand (an item of
// a later line changes an earlier one), so no piece can be masked on its own: over the standard
// streams it is given the whole text, wherever the reads cut it.
TEST(RunFilterOnStreams, MasksAsTheWholeTextWhereverTheReadsCut) {
    for (const std::string& text :
         {std::string("@e\r\no@e"), std::string("b@c.d\r\n@c.d\r\n"),
          SjisFromUtf8("tel 03-1234-5678\r\nmail ab@x.jp\r\n@x.jp 1234-5678\n\r\n")}) {
        const FilterResult whole = RunFilter({"mask"}, text);
        for (std::size_t cut = 1; cut <= text.size(); ++cut) {
            std::string out;
            const FilterResult result = RunFilterOnStreams(
                {"mask"}, ReaderOf(text, {cut, text.size()}),
                [&](std::string_view bytes) {
                    out.append(bytes);
                    return true;
                },
                [&] { return std::optional<std::string_view>(text); });
            out += result.out;
            ASSERT_EQ(out, whole.out) << "cut at " << cut;
            ASSERT_EQ(result.exitCode, 0);
        }
    }
}

// Commands that hold nothing across a CR or LF go out in pieces on a text whose lines end in LF
// alone (no CR LF at all): the first block is written long before the input ends.
TEST(StreamFilter, TextsWithoutCrLfGoOutInPieces) {
    std::string text;
    for (int i = 0; text.size() < (1 << 20); ++i) {
        text += SjisFromUtf8("行 ") + std::to_string(i) + " a%41+b\n";
    }
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"url-encode"}, {"url-decode"}}) {
        std::size_t read = 0;
        std::size_t readAtFirstWrite = 0;
        std::string out;
        const Reader reader = ReaderOf(text, {4096});
        const auto result = StreamFilter(
            args,
            [&](char* buffer, std::size_t capacity) {
                const std::ptrdiff_t n = reader(buffer, capacity);
                read += static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
                return n;
            },
            [&](std::string_view bytes) {
                if (out.empty()) readAtFirstWrite = read;
                out.append(bytes);
                return true;
            },
            4096);
        ASSERT_TRUE(result.has_value()) << args[0];
        EXPECT_TRUE(out == RunFilter(args, text).out) << args[0];
        EXPECT_LT(readAtFirstWrite, 64u << 10) << args[0];
    }
}

// The line commands on a text whose lines end in LF alone (one line to them, since only CR LF
// ends a line) hold no more than a few pieces in memory: the reads are cut after an LF, and a
// line that has not yet shown what becomes of it is held aside and given out in blocks. With
// the word or skip word found early, late, or nowhere in the line, and with more lines after.
TEST(StreamFilter, LineCommandsOnLongLfLinesWriteInBlocksOfAboutAPiece) {
    std::string line;
    for (int i = 0; line.size() < (1 << 18); ++i) {
        line += SjisFromUtf8("> 行 ") + std::to_string(i) + (i % 5 == 0 ? " >x\n" : " a\n");
    }
    const std::string honorific = SjisFromUtf8("山田様");
    const std::vector<std::string> texts = {
        line,
        honorific + "\n" + line,
        line + honorific + "\n",
        line + "\r\n" + line.substr(0, 30000) + "\r\n\r\n" + line.substr(0, 60000),
    };
    // In UTF-8, a text whose first line ends in CR LF keeps its LF inside lines.
    const std::string utf8Line = "\r\n" + Utf8FromSjis(line);
    const FilterLocale utf8{files::FileEncoding::Utf8, false};
    constexpr std::size_t kPiece = 4096;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"quote"}, {"unquote"}, {"delete-lines", "zz"}, {"delete-lines", "x"}}) {
        for (std::size_t t = 0; t <= texts.size(); ++t) {
            const std::string& text = t < texts.size() ? texts[t] : utf8Line;
            const FilterLocale locale = t < texts.size() ? FilterLocale{} : utf8;
            std::size_t largestWrite = 0;
            std::string out;
            const auto result = StreamFilter(
                args, ReaderOf(text, {kPiece}),
                [&](std::string_view bytes) {
                    largestWrite = std::max(largestWrite, bytes.size());
                    out.append(bytes);
                    return true;
                },
                kPiece, locale);
            ASSERT_TRUE(result.has_value()) << args[0];
            EXPECT_TRUE(out == RunFilter(args, text, locale).out) << args[0] << " text " << t;
            EXPECT_LE(largestWrite, 8 * kPiece) << args[0] << " text " << t;
        }
    }
}

// Memory stays bounded: output goes out in blocks while the input is still coming.
TEST(StreamLines, WritesWhileReading) {
    const std::string text = [] {
        std::string t;
        for (int i = 0; i < 100000; ++i) t += "line " + std::to_string(i) + "\r\n";
        return t;
    }();
    std::size_t writes = 0;
    std::string out;
    const StreamOutcome outcome = StreamLines(
        ReaderOf(text, {4096}),
        [&](std::string_view bytes) {
            ++writes;
            out.append(bytes);
            return true;
        },
        [](std::string_view piece, bool, const Writer&) { return std::string(piece); }, 64 * 1024);
    EXPECT_EQ(outcome, StreamOutcome::Done);
    EXPECT_EQ(out, text);
    EXPECT_GT(writes, text.size() / (128 * 1024));
}

}  // namespace
}  // namespace tabiro::cli
