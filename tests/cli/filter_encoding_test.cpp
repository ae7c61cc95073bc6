// The filter in the locale's encoding and in the ones options name.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "cli/filter.h"

namespace tabiro::cli {
namespace {

using files::FileEncoding;

// FilterLocale is built from the locale's encoding and a flag. The tests below show the flag set
// making messages and help come out in Japanese, and clear making them come out in English.
constexpr FilterLocale kUtf8Locale{FileEncoding::Utf8, false};
constexpr FilterLocale kJapaneseLocale{FileEncoding::Utf8, true};

// "本文" quoted, in each encoding the filter reads: the same text whichever way it comes.
TEST(FilterEncoding, QuotesTheTextInEachEncoding) {
    // Each case runs one command line under one locale, the value-initialized {} among them. Where
    // --sjis, --utf8 or --encoding is given, it decides the encoding over the one the locale
    // gives.
    struct Case {
        std::vector<std::string> args;
        FilterLocale locale;
        std::string in;
        std::string out;
    };
    // Line ends follow the case. The UTF-8 and EUC-JP inputs keep their LF, the Shift_JIS and
    // ISO-2022-JP ones their CRLF, and the last input, which has no line end, gains a CRLF.
    // Encoding names match whatever their letter case (shift_jis, EUC-JP, iso-2022-jp), given
    // either as --encoding NAME or --encoding=NAME.
    const Case cases[] = {
        {{"quote"}, kUtf8Locale, "本文\n", "> 本文\n"},
        {{"quote", "--utf8"}, {}, "本文\n", "> 本文\n"},
        {{"quote"}, {}, "\x96\x7B\x95\xB6\r\n", "> \x96\x7B\x95\xB6\r\n"},
        {{"quote", "--sjis"}, kUtf8Locale, "\x96\x7B\x95\xB6\r\n", "> \x96\x7B\x95\xB6\r\n"},
        {{"quote", "--encoding", "EUC-JP"},
         kUtf8Locale,
         "\xCB\xDC\xCA\xB8\n",
         "> \xCB\xDC\xCA\xB8\n"},
        {{"quote", "--encoding=iso-2022-jp"},
         kUtf8Locale,
         "\x1B$BK\\J8\x1B(B\r\n",
         "> \x1B$BK\\J8\x1B(B\r\n"},
        {{"quote", "--encoding", "shift_jis"},
         kUtf8Locale,
         "\x96\x7B\x95\xB6",
         "> \x96\x7B\x95\xB6\r\n"},
    };
    for (const Case& c : cases) {
        const FilterResult result = RunFilter(c.args, c.in, c.locale);
        // The last argument labels a failure because it names the encoding, or is the command
        // itself when no option is given.
        EXPECT_EQ(result.exitCode, 0) << c.args.back() << result.err;
        EXPECT_EQ(result.out, c.out) << c.args.back();
    }
}

// In UTF-8 the byte commands take the input's own bytes, as base64 and the like do; --sjis
// gives the Shift_JIS form.
TEST(FilterEncoding, ByteCommandsTakeTheBytesOfAUtf8Text) {
    struct Case {
        std::vector<std::string> args;
        std::string in;
        std::string out;
    };
    // Under kUtf8Locale, base64 and url-encode work on the input's own UTF-8 bytes, emoji
    // included. A space becomes + and each byte of あ gets its own %XX escape, three in all. With
    // --sjis, base64 takes the given Shift_JIS bytes instead.
    const Case cases[] = {
        {{"base64-encode"}, "本文😀\n", "5pys5paH8J+YgAo="},
        {{"base64-decode"}, "5pys5paH8J+YgAo=", "本文😀\n"},
        {{"base64-encode", "--sjis"}, "\x96\x7B\x95\xB6", "lnuVtg=="},
        {{"url-encode"}, "あ a", "%E3%81%82+a"},
        {{"url-decode"}, "%E3%81%82", "あ"},
        {{"guess"}, "本文", "5\n"},
        {{"to-eucjp"}, "本文\n", "\xCB\xDC\xCA\xB8\n"},
        {{"from-eucjp"}, "\xCB\xDC\xCA\xB8\r\n", "本文\r\n"},
    };
    for (const Case& c : cases) {
        const FilterResult result = RunFilter(c.args, c.in, kUtf8Locale);
        EXPECT_EQ(result.exitCode, 0) << c.args[0] << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[0];
    }
    // EUC-JP has no form for an emoji: the conversion names it instead of writing half a text.
    const FilterResult emoji = RunFilter({"to-eucjp"}, "ok\n😀\n", kUtf8Locale);
    EXPECT_EQ(emoji.exitCode, 1);
    EXPECT_NE(emoji.err.find("U+1F600 at line 2"), std::string::npos) << emoji.err;
}

// Input that is not in the named encoding and text the encoding cannot hold both exit with 1. An
// encoding name that is not known at all is a usage error and exits with 2.
TEST(FilterEncoding, NamesWhatAnEncodingCannotReadOrWrite) {
    const FilterResult notJis =
        RunFilter({"quote", "--encoding", "ISO-2022-JP"}, "\x1B$B%", kUtf8Locale);
    EXPECT_EQ(notJis.exitCode, 1);
    EXPECT_NE(notJis.err.find("the input is not ISO-2022-JP"), std::string::npos) << notJis.err;

    const FilterResult unfit = RunFilter({"prefix", "😀", "--encoding", "EUC-JP"}, "a\n", {});
    EXPECT_EQ(unfit.exitCode, 1);
    EXPECT_TRUE(unfit.out.empty());
    EXPECT_NE(unfit.err.find("EUC-JP cannot hold U+1F600 at line 1"), std::string::npos)
        << unfit.err;

    const FilterResult unknown = RunFilter({"quote", "--encoding", "latin1"}, "a", {});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown encoding 'latin1'"), std::string::npos) << unknown.err;
}

TEST(FilterEncoding, SpeaksTheLocalesLanguage) {
    // Each case pairs a command line with a text to find under the English locale and one to find
    // under the Japanese locale. Both are searched in out and err together, since help goes to out
    // and usage errors to err.
    const std::pair<std::vector<std::string>, std::pair<std::string, std::string>> cases[] = {
        {{"--help"}, {"usage: tabiro-text", "使い方: tabiro-text"}},
        {{"nonsense"}, {"unknown command 'nonsense'", "不明なコマンドです: 'nonsense'"}},
        {{"quote", "--bogus"},
         {"'quote' does not take --bogus", "'quote' には --bogus を指定できません"}},
        {{"quote", "-x"}, {"unknown option '-x'", "不明なオプションです: '-x'"}},
        {{"quote", "x"}, {"]' takes 0 argument(s)", "]' の引数は 0 個です"}},
        {{"--sjis", "url-encode"}, {"", ""}},
    };
    // The fragment starting at ] fits a usage that shows the command with its options in brackets,
    // as 'quote [--no-blank]'. The last case looks for empty strings, which find matches in any
    // text, so with an option placed before the command only the equal exit codes are tested.
    for (const auto& [args, texts] : cases) {
        const FilterResult english = RunFilter(args, "", kUtf8Locale);
        const FilterResult japanese = RunFilter(args, "", kJapaneseLocale);
        EXPECT_NE((english.out + english.err).find(texts.first), std::string::npos)
            << english.out << english.err;
        EXPECT_NE((japanese.out + japanese.err).find(texts.second), std::string::npos)
            << japanese.out << japanese.err;
        EXPECT_EQ(english.exitCode, japanese.exitCode) << args[0];
    }
    // The help says what the byte commands do with the bytes of a UTF-8 text, in both.
    EXPECT_NE(RunFilter({"--help"}, "", kUtf8Locale).out.find("base64 -w0"), std::string::npos);
    EXPECT_NE(RunFilter({"--help"}, "", kJapaneseLocale).out.find("base64 -w0"), std::string::npos);
}

// Every message a command itself gives (its usage errors and notices) in the locale's language,
// the Japanese one without the English words.
TEST(FilterEncoding, EveryCommandsMessageSpeaksTheLocalesLanguage) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string english;
        std::string japanese;
    };
    // The ranges the fragments quote are the ones the commands check: 0 to 23 for HOUR, 10 to 1000
    // for --width and 1 to 20 for --depth. reflow and check share one --width message.
    const Case cases[] = {
        {{"greeting", "24"},
         "",
         "HOUR must be a whole number from 0 to 23",
         "HOUR には 0 から 23 までの整数を指定してください"},
        {{"reply-frame", "--name", "😀"},
         "a\n",
         "--name holds a character Shift_JIS cannot hold",
         "--name に Shift_JIS にない文字があります"},
        {{"reply-frame", "--date", "2026-02-30"},
         "a\n",
         "--date needs a day that exists, as YYYY-MM-DD",
         "--date には実在する日を YYYY-MM-DD の形で指定してください"},
        {{"check", "--kinds", "bogus"},
         "a\n",
         "--kinds takes a comma-separated list of",
         "--kinds には"},
        {{"reflow", "--width", "5"},
         "a\n",
         "--width takes a number from 10 to 1000",
         "折り返しの幅は 10 から 1000 までの数で指定してください。"},
        {{"check", "--width", "5"},
         "a\n",
         "--width takes a number from 10 to 1000",
         "折り返しの幅は 10 から 1000 までの数で指定してください。"},
        {{"tidy-quote", "--depth", "0"},
         "a\n",
         "--depth takes a number from 1 to 20",
         "残す引用の深さは 1 から 20 までの数で指定してください。"},
        {{"to-eucjp", "--sjis"},
         "ab\x1A\r\nxyz",
         "the text ended at a byte 0x1A; the 5 bytes after it were not converted",
         "テキストは 0x1A のバイトで終わりました。その後の 5 バイトは変換していません"},
        {{"mail-safe"},
         "①∮\n",
         "left as they were (no safe form):",
         "安全な形がないため、そのままにしました:"},
        {{"quote", "x"},
         "",
         "'quote [--no-blank]' takes 0 argument(s)",
         "'quote [--no-blank]' の引数は 0 個です"},
        {{"count"}, "", "(prints the number)' takes 1 argument(s)", "（数を表示します）' の引数は"},
        {{"tidy-quote", "--depth"}, "a\n", "--depth needs a value", "--depth には値を指定して"},
        // The refusals: the window's messages under a Japanese locale.
        {{"replace", "", "x"},
         "a\n",
         "nothing to convert: SEARCH is empty",
         "変換対象文字が有りません！"},
        {{"delete-lines", ""},
         "a\n",
         "nothing to convert: WORD is empty",
         "変換対象文字が有りません！"},
        {{"cond-replace", "", "", "1", "2"},
         "a\n",
         "nothing to search for: CONDITION is empty",
         "検索対象文字が有りません！"},
        {{"cond-replace", "a", "", "1", "2"},
         "a\n",
         "nothing to convert: SOURCE is empty",
         "変換対象文字が有りません！"},
        {{"count", ""}, "a", "nothing to count: WORD is empty", "対象文字が有りません！"},
        {{"step", ""}, "a 1", "no step: N is empty", "インクリメント文字が有りません！"},
        {{"step", "2"}, "", "nothing to convert: the text is empty", "変換対象文字が有りません！"},
        {{"to-eucjp", "--sjis"}, "\xA4\xA2", "the text is already EUC-JP", "既に内容はEUC-JPです"},
        {{"from-eucjp", "--sjis"},
         "\x82\xA0",
         "the text is already Shift_JIS",
         "既に内容はShift_JISです"},
        // The UTF-8 locale's from-eucjp reads the input's bytes as EUC-JP.
        {{"from-eucjp"},
         "本文\n",
         "the text is UTF-8, not EUC-JP",
         "内容はEUC-JPではなくUTF-8です"},
        {{"quote", "--encoding", "ISO-2022-JP"},
         "ab\x1B$B%",
         "the input is not ISO-2022-JP (byte 6)",
         "入力が ISO-2022-JP ではありません（6 バイト目）"},
        {{"quote", "--encoding", "EUC-JP"},
         "a\n\x8F\xB0\xA1",
         "the input is not EUC-JP (byte 3)",
         "入力が EUC-JP ではありません（3 バイト目）"},
    };
    // Behind the numbers in the fragments: after the 0x1A byte come CR, LF, x, y and z, the 5
    // unconverted bytes. Counting from 1, the % after a, b and a three-byte escape is byte 6. In
    // the EUC-JP case, byte 3 is the first byte after a and LF.
    for (const Case& c : cases) {
        const FilterResult english = RunFilter(c.args, c.input, kUtf8Locale);
        const FilterResult japanese = RunFilter(c.args, c.input, kJapaneseLocale);
        EXPECT_NE(english.err.find(c.english), std::string::npos) << c.args[0] << english.err;
        EXPECT_NE(japanese.err.find(c.japanese), std::string::npos) << c.args[0] << japanese.err;
        // The Japanese run must not contain the English fragment, so a translated message cannot
        // carry the English text alongside it.
        EXPECT_EQ(japanese.err.find(c.english), std::string::npos) << c.args[0] << japanese.err;
        EXPECT_EQ(english.exitCode, japanese.exitCode) << c.args[0];
    }
}

// --help under a Japanese locale gives every command's note in Japanese.
TEST(FilterEncoding, HelpGivesEveryCommandsNoteInTheLocalesLanguage) {
    const std::string help = RunFilter({"--help"}, "", kJapaneseLocale).out;
    for (const CommandEntry& entry : Commands()) {
        // A note is the part of a synopsis from three spaces and an ASCII parenthesis on, and
        // synopses without one are skipped. The English note must be absent from the Japanese
        // help, where the synopsis head must appear followed by the same three spaces and a
        // full-width parenthesis.
        const std::size_t note = entry.synopsis.find("   (");
        if (note == std::string_view::npos) continue;
        EXPECT_EQ(help.find(entry.synopsis.substr(note)), std::string::npos) << entry.name;
        EXPECT_NE(help.find(std::string(entry.synopsis.substr(0, note)) + "   （"),
                  std::string::npos)
            << entry.name;
    }
}

}  // namespace
}  // namespace tabiro::cli
