// tabiro-text reply-start: a message's bytes in, the start of a reply out in the filter's
// encoding, what the reading noticed on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "../mail/mail_shapes.h"
#include "cli/filter.h"

namespace tabiro::cli {
namespace {

using namespace mail::shapes;

// The attribution's time is the local one: the tests run in Japan's zone.
class ReplyStartFilter : public ::testing::Test {
  protected:
    // Sets TZ to the POSIX zone JST-9, nine hours ahead of UTC, so the Date of 05:03 +0000 shows
    // as 14:03 in the expected attribution. The old value is kept first so that TearDown can put
    // it back.
    void SetUp() override {
        const char* saved = std::getenv("TZ");
        if (saved != nullptr) saved_ = saved;
        // The flag, not saved_, decides between restoring and unsetting, because a variable set to
        // an empty value and an unset one both leave saved_ empty.
        hadZone_ = saved != nullptr;
        setenv("TZ", "JST-9", 1);
        // tzset makes the C library reread TZ; without it, local-time conversion could keep the
        // zone it read before.
        tzset();
    }
    void TearDown() override {
        if (hadZone_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Reread again so that tests running later see the restored zone and not JST-9.
        tzset();
    }

  private:
    std::string saved_;
    bool hadZone_ = false;
};

// Swaps each LF for lineEnd and copies every other byte, so the input should hold bare LFs only; a
// CR already before an LF stays, which gives CR CR LF when lineEnd is CR LF.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

// Line ends are applied after the pieces are joined, so the header lines, the blank line before
// the body and every body line all get the same ending. The header words and the body are
// ISO-2022-JP, as the declared charset says.
std::string Message(std::string_view lineEnd) {
    return WithLineEnds("From: " + Word("ISO-2022-JP", Jis("山田 太郎")) +
                            " <taro@example.jp>\nSubject: " + Word("ISO-2022-JP", Jis("会議の件")) +
                            "\nDate: Tue, 15 Dec 2026 05:03:00 +0000\nMIME-Version: 1.0\n"
                            "Content-Type: text/plain; charset=ISO-2022-JP\n\n" +
                            Jis("佐藤様\nお世話になっております。\n\n明日の会議の件です。\n"),
                        lineEnd);
}

TEST_F(ReplyStartFilter, WritesTheStartOfAReplyInTheOutputsEncoding) {
    const std::string start =
        "2026年12月15日(火) 14:03、山田 太郎 様 <taro@example.jp> からのメール:\n\n"
        "> 佐藤様\n> お世話になっております。\n> \n> 明日の会議の件です。\n";
    // The output keeps the message's line ends, and the Shift_JIS case converts the CR LF form of
    // the same text. The custom pattern replaces only the attribution line, where %s, %m/%d, %H:%M
    // and %n give subject, date, time and name; the substring from the first blank line keeps the
    // quote.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string out;
    } cases[] = {
        {"UTF-8, LF as the message", {"reply-start", "--utf8"}, Message("\n"), start},
        {"UTF-8, CR LF as the message",
         {"reply-start", "--utf8"},
         Message("\r\n"),
         WithLineEnds(start, "\r\n")},
        {"Shift_JIS",
         {"reply-start", "--sjis"},
         Message("\r\n"),
         SjisFromUtf8(WithLineEnds(start, "\r\n"))},
        {"ISO-2022-JP", {"reply-start", "--encoding", "ISO-2022-JP"}, Message("\n"), Jis(start)},
        {"a pattern of one's own",
         {"reply-start", "--utf8", "--pattern", "%s (%m/%d %H:%M) %n:"},
         Message("\n"),
         "会議の件 (12/15 14:03) 山田 太郎:" + start.substr(start.find("\n\n"))},
    };
    for (const auto& c : cases) {
        const FilterResult result = RunFilter(c.args, c.input);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
    }
}

TEST_F(ReplyStartFilter, CarriesCharactersBeyondTheCodePageWhereTheOutputCan) {
    const std::string message =
        "From: a@example.jp\nDate: Tue, 15 Dec 2026 14:03:00 +0900\n"
        "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n" +
        Base64Lines("了解です😀\n");
    // With %e alone the attribution is just the sender's address, and the base64 UTF-8 body, emoji
    // included, comes through unchanged.
    const FilterResult utf8 = RunFilter({"reply-start", "--utf8", "--pattern", "%e"}, message);
    EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
    EXPECT_EQ(utf8.out, "a@example.jp\n\n> 了解です😀\n");
    // U+1F600 has no Shift_JIS code, so the filter exits with 1, writes no partial output and
    // names the code point on standard error.
    const FilterResult sjis = RunFilter({"reply-start", "--sjis"}, message);
    EXPECT_EQ(sjis.exitCode, 1);
    EXPECT_EQ(sjis.out, "");
    EXPECT_NE(sjis.err.find("U+1F600"), std::string::npos) << sjis.err;
}

TEST_F(ReplyStartFilter, TellsWhatItNoticedAndRefusesWhatIsNotMail) {
    const std::string mixed =
        "From: a@example.jp\nContent-Type: multipart/mixed; boundary=xx\n\n--xx\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\n\n本文です\n--xx\n"
        "Content-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\n"
        "%PDF\n--xx--\n";
    // In the locale's language, as every message of the filter.
    const FilterLocale japanese{files::FileEncoding::Utf8, true};
    // The plain part declares ISO-2022-JP but its bytes are UTF-8, so it is read as UTF-8 and that
    // is reported. The PDF part is only listed by file name.
    const FilterResult noticed =
        RunFilter({"reply-start", "--utf8", "--pattern", "%e:"}, mixed, japanese);
    EXPECT_EQ(noticed.exitCode, 0);
    EXPECT_EQ(noticed.out, "a@example.jp:\n\n> 本文です\n");
    EXPECT_EQ(noticed.err,
              "tabiro-text: 文字コードは「ISO-2022-JP」と書かれていましたが、UTF-8 "
              "として読みました。\ntabiro-text: 添付ファイル（開いていません）: a.pdf\n");
    // Without the Japanese locale the reply is byte for byte the same; only the notices change
    // language.
    const FilterResult inEnglish = RunFilter({"reply-start", "--utf8", "--pattern", "%e:"}, mixed);
    EXPECT_EQ(inEnglish.out, noticed.out);
    EXPECT_EQ(inEnglish.err,
              "tabiro-text: the charset was said to be \"ISO-2022-JP\": read as UTF-8\n"
              "tabiro-text: attachments (not opened): a.pdf\n");

    // Text with no mail headers is refused: exit code 1, and nothing is written to standard
    // output.
    const FilterResult refused =
        RunFilter({"reply-start", "--utf8"}, "ただの文章です。\n", japanese);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("メールではありません"), std::string::npos) << refused.err;
    EXPECT_NE(RunFilter({"reply-start", "--utf8"}, "ただの文章です。\n").err.find("not mail"),
              std::string::npos);
}

}  // namespace
}  // namespace tabiro::cli
