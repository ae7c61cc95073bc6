/*
 * Checks how a reply to a received message begins. Attribution expands a pattern's percent fields
 * from the sender, the subject and the date, with the date shifted by a minute offset. Where a
 * field has no value, it drops the words, separators and brackets tied to that field. ReplyStart
 * puts that line above the quoted body, ReadingNotes adds an attachments note after the message's
 * own notes, and LocalOffsetMinutes gives the zone's offset for a moment. Each case copies the
 * same Yamada message and clears the fields it needs empty.
 */
#include "mail/reply_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "settings/settings.h"
#include "text/cp932.h"

namespace tabiro::mail {
namespace {

// The message every test starts from; its body holds an empty line and ends in a newline, which
// the quoting test depends on.
ReceivedMessage Yamada() {
    ReceivedMessage message;
    message.fromName = "山田 太郎";
    message.fromAddress = "taro@example.jp";
    message.subject = "お見積もりの件";
    message.date = SentAt{1797310980, 540};  // 2026-12-15 14:03 +0900, a Tuesday
    message.body = "山田様\nお世話になっております。\n\n見積書をお送りします。\n";
    return message;
}

TEST(Attribution, FillsThePatternsFields) {
    ReceivedMessage noName = Yamada();
    noName.fromName.clear();
    ReceivedMessage noDate = Yamada();
    noDate.date.reset();
    ReceivedMessage noSubject = Yamada();
    noSubject.subject.clear();
    ReceivedMessage noSender = Yamada();
    noSender.fromName.clear();
    noSender.fromAddress.clear();
    const struct {
        const char* name;
        ReceivedMessage message;
        std::string_view pattern;
        // Minutes east of UTC to show the date in. 540 is +09:00, so 14:03 there is 05:03 UTC;
        // with -360 that reads 23:03 on the 14th.
        int offset;
        const char* expected;
    } cases[] = {
        {"the default, in Japan", Yamada(), kDefaultAttributionPattern, 540,
         "2026年12月15日(火) 14:03、山田 太郎 様 <taro@example.jp> からのメール:"},
        {"six hours west of UTC: the day before", Yamada(), "%Y-%m-%d %a %H:%M", -360,
         "2026-12-14 月 23:03"},
        {"one-digit month and day, two-digit hour",
         [] {
             ReceivedMessage m = Yamada();
             m.date = SentAt{1767571500, 540};  // 2026-01-05 09:05 +0900
             return m;
         }(),
         "%Y年%m月%d日(%a) %H:%M", 540, "2026年1月5日(月) 09:05"},
        {"subject, percent, unknown fields and a trailing percent", Yamada(), "Re: %s 100%% %x %",
         540, "Re: お見積もりの件 100% %x %"},
        {"no name: the address", noName, "%n 様 <%e>", 540, "taro@example.jp 様 <taro@example.jp>"},
        {"no date: the bracket around the date goes", noDate, "[%Y/%m/%d %H:%M] %n", 540,
         "山田 太郎"},
        {"no date, the default: the words of the date and their separators go", noDate,
         kDefaultAttributionPattern, 540, "山田 太郎 様 <taro@example.jp> からのメール:"},
        {"no date at the end: the separator before it goes", noDate, "%n、%Y年%m月%d日 %H:%M", 540,
         "山田 太郎"},
        {"no date inside a bracket the subject fills", noDate, "%n さん (%Y-%m-%d %H:%M, %s):", 540,
         "山田 太郎 さん (お見積もりの件):"},
        {"no date in a word the name fills: what follows each field goes", noDate,
         "%Y年%m月%d日%nさんから", 540, "山田 太郎さんから"},
        {"no subject: its brackets go, the words around stay", noSubject, "%n 様「%s」より", 540,
         "山田 太郎 様より"},
        {"a separator the pattern starts with stays", noDate, "　%n 様", 540, "　山田 太郎 様"},
        {"no sender: the name's word and the bracketed address go", noSender, "%Y/%m/%d %n 様 <%e>",
         540, "2026/12/15 様"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Attribution(c.message, c.pattern, c.offset), c.expected) << c.name;
    }
}

// The window's setting starts as the filter's default, in the settings file's Shift_JIS.
TEST(Attribution, TheSettingsDefaultIsThePattern) {
    EXPECT_EQ(SettingDefault("ReplyAttribution"), SjisFromUtf8(kDefaultAttributionPattern));
}

// The reply uses CRLF throughout: the attribution, an empty line, then each body line behind "> ".
// An empty line becomes "> ", and the body's final newline adds no extra quoted line.
TEST(ReplyStart, QuotesEveryLineUnderTheAttribution) {
    // Lines holding a skip word of "> 追加" (様, お世話になって) are quoted too, and blank ones.
    EXPECT_EQ(ReplyStart(Yamada(), "%n さん:", 540),
              "山田 太郎 さん:\r\n\r\n"
              "> 山田様\r\n> お世話になっております。\r\n> \r\n> 見積書をお送りします。\r\n");
    // With no body, only the attribution and its empty line remain.
    ReceivedMessage empty = Yamada();
    empty.body.clear();
    EXPECT_EQ(ReplyStart(empty, "%e", 540), "taro@example.jp\r\n\r\n");
}

TEST(ReadingNotes, NamesTheAttachmentsAfterTheNotes) {
    ReceivedMessage message = Yamada();
    // With no notes and no attachments nothing is returned.
    EXPECT_TRUE(ReadingNotes(message).empty());
    const Note cut{"the message is cut short", "メールが途中で切れています。"};
    message.notes = {cut};
    // The names are joined with ", " in the English text and "、" in the Japanese one, and that
    // note follows the message's own notes.
    message.attachments = {"見積書.pdf", "a.png"};
    EXPECT_EQ(ReadingNotes(message),
              (std::vector<Note>{cut,
                                 {"attachments (not opened): 見積書.pdf, a.png",
                                  "添付ファイル（開いていません）: 見積書.pdf、a.png"}}));
}

TEST(LocalOffsetMinutes, FollowsTheTimeZone) {
    // The string getenv returns may be overwritten by the setenv calls below, so its value is
    // copied into kept before the zone changes.
    const char* saved = std::getenv("TZ");
    const std::string kept = saved != nullptr ? saved : "";
    setenv("TZ", "JST-9", 1);
    // tzset makes the new TZ take effect before the next local-time conversion; the same moment
    // then gives 540 under JST-9 and 0 under UTC0.
    tzset();
    EXPECT_EQ(LocalOffsetMinutes(1797310980), 540);
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(LocalOffsetMinutes(1797310980), 0);
    // The caller's TZ is put back, or removed if it was unset, so later tests see the zone they
    // started with.
    if (saved != nullptr) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace tabiro::mail
