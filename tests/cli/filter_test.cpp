/*
 * Runs the tabiro-text filter end to end through RunFilter, which takes the command line, the
 * input and optionally a locale, and returns the exit code with the text written to out and err.
 * Without a locale or an encoding option the filter reads and writes Shift_JIS with CRLF line
 * ends, while --utf8 keeps the input's own line ends. Exit code 0 means done, and 2 means a wrong
 * command line, reported with its usage. Exit code 1 means a refusal or a text that cannot be
 * converted, or, for check and mail-check, that something was found. RunFilterOnStreams runs the
 * filter over callbacks instead of a whole string.
 */
#include "cli/filter.h"

#include <gtest/gtest.h>

#include "text/cp932.h"
#include "text/utf8.h"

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
    // With --no-blank an empty line stays bare, while the default gives it a bare "> ". In both
    // cases the unterminated last line gains a CRLF.
    EXPECT_EQ(RunFilter({"quote", "--no-blank"}, "a\r\n\r\nb").out, "> a\r\n\r\n> b\r\n");
    EXPECT_EQ(RunFilter({"quote"}, "a\r\n\r\nb").out, "> a\r\n> \r\n> b\r\n");
}

TEST(Filter, Utf8KeepsTheInputsLineEnds) {
    // Each line end is kept as found, and only a last line with none gets CRLF, as the third case
    // shows.
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "本文\nです\n").out, "> 本文\n> です\n");
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "本文\r\n").out, "> 本文\r\n");
    // Each character as it came: ～ is the code page's own, − keeps its code point.
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "～−").out, "> ～−\r\n");
}

// Control bytes are the same bytes in UTF-8 and in Shift_JIS; the stand-ins the text area shows
// for them never reach the filter's output.
TEST(Filter, Utf8GivesBackEveryAsciiByte) {
    // Each ASCII byte b is wrapped as x, b, y, and its --utf8 quote must match the Shift_JIS
    // quote. LF is the exception: it splits the text into two lines, which --utf8 ends with LF
    // where Shift_JIS writes CRLF, so that result is written out.
    for (int b = 0; b < 0x80; ++b) {
        const std::string text = std::string("x") + static_cast<char>(b) + "y";
        const std::string quoted = b == '\n' ? "> x\n> y\n" : RunFilter({"quote"}, text).out;
        EXPECT_EQ(RunFilter({"quote", "--utf8"}, text).out, quoted) << "byte " << b;
        EXPECT_EQ(RunFilter({"halfwidth", "--utf8"}, text + "\n").out, text + "\n") << "byte " << b;
    }
    // A control picture typed as such is a character of its own, given back as it came.
    EXPECT_EQ(RunFilter({"quote", "--utf8"}, "\u240C\f").out, "> \u240C\f\r\n");
}

TEST(Filter, Utf8LetsEveryCharacterThrough) {
    // Characters outside Shift_JIS pass through replace, halfwidth and mask unchanged. count and
    // charcount count whole characters, so two emoji count 2, and three characters of 4, 4 and 3
    // UTF-8 bytes count 3.
    const std::pair<std::vector<std::string>, std::pair<std::string, std::string>> cases[] = {
        {{"quote", "--utf8"}, {"😀 本文\n", "> 😀 本文\n"}},
        {{"replace", "😀", "☺", "--utf8"}, {"a😀b😀\n", "a☺b☺\n"}},
        {{"replace", "𠮷", "吉", "--utf8"}, {"𠮷野家と\uE000\n", "吉野家と\uE000\n"}},
        {{"count", "😀", "--utf8"}, {"😀x😀", "2\n"}},
        {{"charcount", "--utf8"}, {"😀𠮷あ", "3\n"}},
        {{"halfwidth", "--utf8"}, {"ＡＢ😀\n", "AB😀\n"}},
        {{"mask", "--utf8"}, {"😀 03-1234-5678\n", "😀 **-1***-***8\n"}},
    };
    for (const auto& [args, io] : cases) {
        const FilterResult result = RunFilter(args, io.first);
        EXPECT_EQ(result.exitCode, 0) << args[0] << result.err;
        EXPECT_EQ(result.out, io.second) << args[0];
    }
}

// A command that needs the text's Shift_JIS bytes (the byte commands take a UTF-8 text's own
// bytes: see filter_encoding_test.cpp).
TEST(Filter, ByteCommandsListEveryCharacterBeyondTheCodePage) {
    const FilterResult result = RunFilter({"to-eucjp", "--utf8"}, "ok\nab😀\n𠮷 and 😀\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("U+1F600 at line 2, U+20BB7 at line 3"), std::string::npos)
        << result.err;
    // A user-defined character of the text itself has real Shift_JIS bytes: not refused.
    const FilterResult userDefined = RunFilter({"to-eucjp", "--utf8"}, "\uE000");
    EXPECT_EQ(userDefined.exitCode, 0) << userDefined.err;
    // --sjis hands base64 the input bytes as they are, while --utf8 hands it the three UTF-8 bytes
    // of U+E000.
    EXPECT_EQ(RunFilter({"base64-encode", "--sjis"}, "\xF0\x40").out, "8EA=");
    EXPECT_EQ(RunFilter({"base64-encode", "--utf8"}, "\uE000").out, "7oCA");
}

TEST(Filter, ReportsWhatCannotBeConverted) {
    // More characters beyond the code page than it has user-defined codes.
    std::u16string many;
    // The loop adds 3000 code points, from U+3400 up to but not including U+3400 + 3000.
    for (char16_t c = 0x3400; c < 0x3400 + 3000; ++c) many.push_back(c);  // CJK extension A
    FilterResult full = RunFilter({"quote", "--utf8"}, utf8::FromUtf16(many));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.out.empty());
    EXPECT_NE(full.err.find("no code of Shift_JIS is left"), std::string::npos) << full.err;

    // Bytes are counted from 1: a is byte 1, and 0xFF, which no UTF-8 text holds, is byte 2.
    FilterResult notUtf8 = RunFilter({"quote", "--utf8"}, "a\xFF");
    EXPECT_EQ(notUtf8.exitCode, 1);
    EXPECT_NE(notUtf8.err.find("byte 2"), std::string::npos) << notUtf8.err;
}

TEST(Filter, WrongUsageExitsWithTwo) {
    // The lines are none at all, an unknown command, an argument quote does not take, an unknown
    // option, and --sel, which quote does not take.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"nonsense"},
                                                 {"quote", "extra"},
                                                 {"quote", "--bogus"},
                                                 {"quote", "--sel", "x"}}) {
        FilterResult result = RunFilter(args, "a");
        // The first case is empty, so args[0] must not be read there.
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

// An input that never ends (a terminal, /dev/zero) must not keep a wrong command line from
// being told: the whole text is not asked for.
TEST(RunFilterOnStreams, TellsAWrongCommandLineBeforeReading) {
    // Besides a name or an argument count, some lines are wrong only in a value: depth above 20,
    // width under 10, hour above 23, an unknown kind, a day that does not exist. Each must be
    // reported before the input is touched.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"nosuch"},
                                                 {"mask", "extra"},
                                                 {"mask", "--bogus"},
                                                 {"tidy-quote", "--depth", "99"},
                                                 {"reflow", "--width", "5"},
                                                 {"greeting", "24"},
                                                 {"check", "--kinds", "nosuch"},
                                                 {"reply-frame", "--date", "2024-02-30"}}) {
        bool asked = false;
        // Reads return -1 and writes report true. The third callback only records that it was
        // called, which the test takes as the whole text being asked for.
        const FilterResult result = RunFilterOnStreams(
            args, [](char*, std::size_t) -> std::ptrdiff_t { return -1; },
            [](std::string_view) { return true; },
            [&]() -> std::optional<std::string_view> {
                asked = true;
                return std::nullopt;
            });
        EXPECT_EQ(result.exitCode, 2) << args[0] << " " << result.err;
        EXPECT_FALSE(asked) << args[0];
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args[0];
    }
}

TEST(Filter, HelpAndVersion) {
    FilterResult help = RunFilter({"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("unquote"), std::string::npos);
    FilterResult version = RunFilter({"--version"}, "");
    // Adjacent literals join, so TABIRO_VERSION must expand to a string literal for this line to
    // compile.
    EXPECT_EQ(version.out, "tabiro-text " TABIRO_VERSION "\n");
}

TEST(Filter, BytesWithoutACharacterPassThroughUnchanged) {
    // The length 9 is passed because the data begins with a zero byte, which would end a C string
    // at once. The data ends in CRLF, so no line end is added.
    const std::string bytes("\x00\x80\xFF\r\n\x87\x90\r\n", 9);
    EXPECT_EQ(RunFilter({"unquote"}, bytes).out, bytes);
}

}  // namespace
}  // namespace tabiro::cli

namespace tabiro::cli {
namespace {

TEST(Filter, RunsTheLineCommands) {
    // In the cases, -- ends the options, so "-x" is the search word and "-x-" becomes "y-".
    // cond-replace A x 1 2 puts 1 for x on lines holding A and 2 on the others. step 2 adds 2 to
    // each number but skips one after <= unless --count-operators is given, and step -5 takes 3 to
    // -2.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {{"prefix", "・", "--utf8"}, "a\n\nb\n", "・a\n・\n・b\n"},
        {{"prefix", "・", "--utf8", "--no-blank"}, "a\n\nb\n", "・a\n\n・b\n"},
        {{"suffix", "。", "--utf8"}, "a", "a。\r\n"},
        {{"cut", ":"}, "name: Tom\r\nage 5", "name\r\nage 5\r\n"},
        {{"indent", "--spaces", "--sel", "0:1"}, "a\r\nb", "    a\r\nb\r\n"},
        {{"indent"}, "a\r\nb", "\ta\r\n\tb\r\n"},
        {{"outdent"}, "\t\ta", "\ta\r\n"},
        {{"double", "--sel=4:1"}, "ab\r\ncd", "ab\r\ncdcd\r\n"},
        {{"replace", "\\t", ",", "--esc"}, "a\tb", "a,b"},
        {{"replace", "ABC", "x", "--ignore-case"}, "abc", "x"},
        {{"replace", "--", "-x", "y"}, "-x-", "y-"},
        {{"delete-lines", "a", "--no-blank"}, "a1\r\n\r\nb2\r\na3", "b2\r\n"},
        {{"cut-before", ":", "--drop-word"}, "x:y:z", "y:z\r\n"},
        {{"cut-after", "world", "--ignore-case"}, "Hello World", "Hello world\r\n"},
        {{"strip-end", "。", "--utf8"}, "はい。。。", "はい\r\n"},
        {{"cond-replace", "A", "x", "1", "2"}, "Ax\r\nBx\r\nC", "A1\r\nB2\r\nC\r\n"},
        {{"cond-replace", "A", "x", "\\t", "2", "--esc"}, "Ax", "A\t\r\n"},
        {{"count", "ab"}, "aabb", "2\n"},
        {{"count", "zz"}, "aabb", "0\n"},
        {{"step", "2"}, "x 1, 2, 3\r\nif (a <= 5)\r\n", "x 3, 4, 5\r\nif (a <= 5)\r\n"},
        {{"step", "2", "--count-operators"}, "if (a <= 5)", "if (a <= 7)\r\n"},
        {{"step", "-5"}, "x 3", "x -2\r\n"},
        {{"charcount", "--utf8"}, "あいう", "3\n"},
        {{"charcount", "--esc"}, "a\\nb", "3\n"},
        {{"charcount"}, "", "0\n"},
        {{"greeting", "9", "--utf8"}, "本文\r\n", "おはようございます\r\n本文\r\n"},
        {{"greeting", "16", "--utf8", "--sel", "1:1"}, "abc", "aこんばんは\r\nc"},
        {{"extract-mail", "--utf8"}, "a@x.jp\nb＠y.jp\n", "a@x.jp;b@y.jp;"},
        {{"extract-url", "--utf8"}, "見てttp://x.jp/a。\n", "http://x.jp/a"},
        {{"halfwidth", "--utf8"}, "ＡＢＣ　ガ\n", "ABC ｶﾞ\n"},
        {{"halfwidth", "--iso", "--utf8"}, "題名\n製作年２００１年\n", "[DVDISO] 題名2001.iso"},
        {{"url-encode"}, "a b&c", "a+b%26c"},
        {{"url-decode"}, "a+b%26c", "a b&c"},
        {{"tag-url-encode"}, "<a href=\"\x82\xA0\">", "<a href=\"%82%A0\">"},
        {{"base64-encode"}, "ABC", "QUJD"},
        {{"base64-decode"}, "QUJD\r\n", "ABC"},
        {{"to-eucjp"}, "a\x82\xA0", "a\xA4\xA2"},
        {{"from-eucjp"}, "a\xA4\xA2", "a\x82\xA0"},
        {{"guess"}, "a\x82\xA0", "2\n"},
        {{"guess", "--utf8"}, "plain", "0\n"},
        {{"mask"}, "tel 03-1234-5678", "tel **-1***-***8"},
    };
    for (const Case& c : cases) {
        FilterResult result = RunFilter(c.args, c.input);
        EXPECT_EQ(result.exitCode, 0) << c.args[0] << ": " << result.err;
        EXPECT_EQ(result.out, c.output) << c.args[0];
    }
}

TEST(Filter, RunsTheMailCommands) {
    // Each full-width character takes two columns, so "> これは「テ" is 2 + 5 × 2 = 12. The second line
    // stops at 10 because "。" may not open a line, so "す" moves down with it.
    EXPECT_EQ(RunFilter({"reflow", "--width", "12", "--utf8"}, "> これは「テスト」です。\n").out,
              "> これは「テ\n> スト」で\n> す。\n");
    EXPECT_EQ(RunFilter({"reflow", "--utf8"}, "a\nb\n").out, "a b\n");
    EXPECT_EQ(RunFilter({"unquote-all", "--utf8"}, "> > a\n＞＞ b\nc\n").out, "a\nb\nc\n");
    EXPECT_EQ(RunFilter({"normalize-quotes", "--utf8"}, ">>a\n＞＞ b\n").out, "> > a\n> > b\n");
    // Anchors stay; names before the mark on two lines are a level.
    EXPECT_EQ(RunFilter({"unquote-all", "--utf8"}, ">>12\nWM> a\nWM> b\n").out, ">>12\na\nb\n");
    // With --hang, "、" stays at the end of a full 10-column line, past the width, instead of
    // opening the next line.
    EXPECT_EQ(RunFilter({"reflow", "--width", "10", "--hang", "--utf8"}, "あいうえお、かき\n").out,
              "あいうえお、\nかき\n");
    EXPECT_EQ(RunFilter({"unwrap", "--utf8"}, "この件については、\nPythonで\n・項目\n").out,
              "この件については、Pythonで\n・項目\n");

    // ① becomes (1) and the two half-width characters of ｶﾞ become one ガ. What has no safe form
    // stays, is counted by category on err, and the exit code is still 0.
    const FilterResult safe = RunFilter({"mail-safe", "--utf8"}, "①ｶﾞ∮\n");
    EXPECT_EQ(safe.exitCode, 0);
    EXPECT_EQ(safe.out, "(1)ガ∮\n");
    EXPECT_EQ(safe.err, "tabiro-text: left as they were (no safe form):\nNEC特殊文字: 1\n");

    // mail-check writes only counts by category and exits 1 when any is found. ｶﾞ is two
    // half-width characters, so it counts 2.
    const FilterResult found = RunFilter({"mail-check", "--utf8"}, "①ｶﾞ\n");
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_EQ(found.out, "NEC特殊文字: 1\n半角カタカナ: 2\n");
    const FilterResult clean = RunFilter({"mail-check", "--utf8"}, "普通の文\n");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");

    // A width out of range is refused (with the window's words under a Japanese locale), and
    // nothing is written.
    for (const char* width : {"9", "1001", "x", ""}) {
        const FilterResult refused = RunFilter({"reflow", std::string("--width=") + width}, "a");
        EXPECT_EQ(refused.exitCode, 2) << width;
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("--width takes a number from 10 to 1000"), std::string::npos);
    }
}

TEST(Filter, RunsTheReplyCommands) {
    const std::string thread =
        "> 了解です。\n> --\n> 株式会社サンプル 山田\n> > 古い\n> > > もっと古い\n";
    // By default two quote levels stay: the "> --" signature block goes, and the third level turns
    // into an omission note at level 2. With --depth 1 only level one stays, with the note at that
    // level.
    EXPECT_EQ(RunFilter({"tidy-quote", "--utf8"}, thread).out,
              "> 了解です。\n> > 古い\n> > （以前の引用は省略）\n");
    EXPECT_EQ(RunFilter({"tidy-quote", "--depth", "1", "--utf8"}, thread).out,
              "> 了解です。\n> （以前の引用は省略）\n");
    for (const char* depth : {"0", "21", "x"}) {
        const FilterResult refused =
            RunFilter({"tidy-quote", std::string("--depth=") + depth}, "a");
        EXPECT_EQ(refused.exitCode, 2) << depth;
        EXPECT_NE(refused.err.find("--depth takes a number from 1 to 20"), std::string::npos);
    }

    // --esc turns the escaped n in --signature into a line break, and --company= and --name make
    // the writer's own line. The addressee's two lines come from the signature block inside the
    // quoted thread. --formal with --date adds a seasonal line before the usual greeting.
    const FilterResult framed =
        RunFilter({"reply-frame", "--name", "佐藤", "--company=株式会社テスト", "--signature",
                   "--\\n佐藤", "--esc", "--formal", "--date", "2026-12-01", "--utf8"},
                  thread);
    EXPECT_EQ(framed.exitCode, 0);
    EXPECT_EQ(framed.out,
              "株式会社サンプル\n山田様\n\n"
              "師走の候、貴社ますますご清栄のこととお慶び申し上げます。\nお世話になっております。\n"
              "株式会社テストの佐藤です。\n\n\n\n" +
                  thread + "\n引き続きよろしくお願いいたします。\n\n--\n佐藤\n");
    // A day that does not exist, fields without leading zeros and a plain word each exit 2.
    for (const char* date : {"2026-02-30", "2026-1-1", "today"}) {
        EXPECT_EQ(RunFilter({"reply-frame", "--date", date}, "a").exitCode, 2) << date;
    }
}

TEST(Filter, ChecksAndFixesBeforeSending) {
    const std::string draft = "山田部長様\n連絡先 03-1234-5678\n> 引用 03-9876-5432\n";
    const FilterResult found =
        RunFilter({"check", "--kinds", "honorific,personal", "--utf8"}, draft);
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_EQ(found.out,
              "1:3: honorific: 敬称の重なり「部長様」 → 「部長」\n"
              "2:5: personal: 電話番号「03-1234-5678」 → 「**-1***-***8」\n"
              "3:6: personal: 電話番号「03-9876-5432」 (引用のため修正しません)\n");
    EXPECT_EQ(RunFilter({"fix", "--kinds=honorific,personal", "--utf8"}, draft).out,
              "山田部長\n連絡先 **-1***-***8\n> 引用 03-9876-5432\n");
    EXPECT_EQ(RunFilter({"fix", "--kinds=personal", "--fix-quoted", "--utf8"}, draft).out,
              "山田部長様\n連絡先 **-1***-***8\n> 引用 **-9***-***2\n");
    // The writer's signature given as reply-frame takes it is the writer's own wherever it
    // stands (here above the quotation): its number is neither listed nor masked.
    const std::string topPosted =
        "回答です。\n佐藤 花子\n携帯 090-1234-5678\n\n> 連絡先 03-9876-5432\n";
    const std::vector<std::string> ownSignature{
        "--kinds=personal", "--signature", "佐藤 花子\\n携帯 090-1234-5678", "--esc", "--utf8"};
    std::vector<std::string> checkOwn{"check"};
    checkOwn.insert(checkOwn.end(), ownSignature.begin(), ownSignature.end());
    EXPECT_EQ(RunFilter(checkOwn, topPosted).out,
              "5:7: personal: 電話番号「03-9876-5432」 (引用のため修正しません)\n");
    std::vector<std::string> fixOwn{"fix", "--fix-quoted"};
    fixOwn.insert(fixOwn.end(), ownSignature.begin(), ownSignature.end());
    EXPECT_EQ(RunFilter(fixOwn, topPosted).out,
              "回答です。\n佐藤 花子\n携帯 090-1234-5678\n\n> 連絡先 **-9***-***2\n");
    EXPECT_NE(RunFilter({"check", "--kinds=personal", "--utf8"}, topPosted).out.find("090-1234"),
              std::string::npos);
    // Shift_JIS in and out by default, like the other text commands.
    const FilterResult sjis = RunFilter({"check", "--kinds", "honorific"}, SjisFromUtf8("部長様"));
    EXPECT_EQ(sjis.out, SjisFromUtf8("1:1: honorific: 敬称の重なり「部長様」 → 「部長」\r\n"));

    const FilterResult clean = RunFilter({"check", "--kinds", "honorific", "--utf8"}, "様々\n");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
    // Unknown kinds exit 2, and err lists every kind check takes.
    const FilterResult wrong = RunFilter({"check", "--kinds", "width,spelling"}, "a");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("mail-unsafe,width,mixed,personal,honorific,frame,quotation"),
              std::string::npos);
    EXPECT_EQ(RunFilter({"check", "--width", "5"}, "a").exitCode, 2);
    // A line wider than --width, fixed by a reflow.
    EXPECT_EQ(
        RunFilter({"fix", "--kinds", "width", "--width", "10", "--utf8"}, "aaa bbb ccc ddd\n").out,
        "aaa bbb\nccc ddd\n");
}

TEST(Filter, RefusesWithTheWindowsMessages) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {{"replace", "", "x"}, "a", "変換対象文字が有りません！"},
        {{"delete-lines", ""}, "a", "変換対象文字が有りません！"},
        {{"strip-end", ""}, "a", "変換対象文字が有りません！"},
        {{"cond-replace", "", "", "1", "2"}, "a", "検索対象文字が有りません！"},
        {{"cond-replace", "a", "", "1", "2"}, "a", "変換対象文字が有りません！"},
        {{"count", ""}, "a", "対象文字が有りません！"},
        {{"step", "2"}, "", "変換対象文字が有りません！"},
        {{"step", ""}, "a 1", "インクリメント文字が有りません！"},
        {{"to-eucjp"}, "\xA4\xA2", "既に内容はEUC-JPです"},
        {{"from-eucjp"}, "\x82\xA0", "既に内容はShift_JISです"},
    };
    for (const Case& c : cases) {
        // With Shift_JIS and the Japanese flag, err must be exactly the program name, a colon, a
        // space, the message and LF, with exit 1 and nothing on out.
        FilterResult result = RunFilter(c.args, c.input, {files::FileEncoding::ShiftJis, true});
        EXPECT_EQ(result.exitCode, 1) << c.args[0];
        EXPECT_TRUE(result.out.empty()) << c.args[0];
        EXPECT_EQ(result.err, "tabiro-text: " + c.message + "\n") << c.args[0];
    }
}

TEST(Filter, RefusesOptionsACommandDoesNotTake) {
    // Each option belongs to other commands but not this one, so each exits 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"unquote", "--esc"},
                                                 {"cut", "x", "--ignore-case"},
                                                 {"quote", "--sel", "0:1"},
                                                 {"step", "1", "--drop-word"}}) {
        EXPECT_EQ(RunFilter(args, "a").exitCode, 2) << args[0];
    }
}

}  // namespace
}  // namespace tabiro::cli
