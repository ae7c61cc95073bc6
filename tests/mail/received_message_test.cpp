/*
 * Checks ReadReceivedMessage on messages built in the shapes Japanese mail takes, using the
 * mail_shapes helpers for charsets, encoded words, quoted-printable and Base64. One table gives
 * each message's expected sender, subject, body, attachment names, HTML origin and notes. Other
 * tests cover refusals of what is not mail, parts nested beyond the parser's depth, an mbox From
 * line, header bytes in no encoding, DecodeCharset's choice between a label and what the bytes
 * fit, and how TextOfHtml renders HTML.
 */
#include "mail/received_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mail/html_text.h"
#include "mail_shapes.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace tabiro::mail {
namespace {

using namespace shapes;

// Every table message carries this Date, so the loop can require a parsed date for each one; +0900
// is the 540 minutes it checks.
const std::string kDate = "Date: Tue, 15 Dec 2026 14:03:00 +0900\n";

// Old Mac mail: every line ended by CR alone.
std::string WithCrAlone(std::string text) {
    // Turns each LF into a CR. It is only given text built with LF alone, so no CR LF pair is
    // doubled.
    std::ranges::replace(text, '\n', '\r');
    return text;
}

// One table row: the message bytes, and what reading them must give.
struct MessageCase {
    const char* name;
    std::string bytes;
    std::string fromName;
    std::string fromAddress;
    std::string subject;
    std::string body;
    // Attachment names, in order. A part without a name is listed by its content type.
    std::vector<std::string> attachments;
    // Whether the body had to be taken from an HTML part.
    bool fromHtml;
    std::vector<std::string> notes;  // each must stand in one of the message's notes
};

// Each row's bytes are built from the same UTF-8 text its expectations hold. A sender, subject or
// body must therefore come back byte for byte after encoding and decoding.
std::vector<MessageCase> Cases() {
    // This text is used both to build the ISO-2022-JP body and as its expected text, so it must
    // survive the round trip, circled digit included.
    const std::string jisBody = "山田です。\n① 見積書をお送りします。\n\nよろしくお願いします。\n";
    const std::string boundary = "=_b0undary_42";
    // Among the rows: a plain part is chosen over HTML in multipart/alternative, even inside a
    // nested related part. HTML is used only when no plain body is there, and a note then says so.
    // Attachments are named from their encoded filename or content type, never opened. A multipart
    // cut off inside its Base64 still gives its body, with a note. A header with no blank line
    // ends at its first line that is no field.
    return {
        {"ISO-2022-JP, Subject and From in Base64 encoded words",
         "From: " + Word("ISO-2022-JP", Jis("山田 太郎")) + " <taro@example.jp>\n" +
             "To: hanako@example.jp\nSubject: " + Word("ISO-2022-JP", Jis("お見積もりの件")) +
             "\n" + kDate +
             "MIME-Version: 1.0\nContent-Type: text/plain; charset=ISO-2022-JP\n"
             "Content-Transfer-Encoding: 7bit\n\n" +
             Jis(jisBody),
         "山田 太郎",
         "taro@example.jp",
         "お見積もりの件",
         jisBody,
         {},
         false,
         {}},
        {"UTF-8 quoted-printable, a soft line break inside a character",
         "From: =?UTF-8?Q?=E4=BD=90=E8=97=A4?= <sato@example.com>\r\n"
         "Subject: =?UTF-8?Q?=E4=BC=9A=E8=AD=B0=E3=81=AE=E4=BB=B6?=\r\n" +
             kDate +
             "Content-Type: text/plain; charset=utf-8\r\n"
             "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
             ToCrLf(
                 QuotedPrintable("明日の会議は十時から第二会議室で行います。資料は前日までに共有し"
                                 "ます。=の記号もそのまま。\n以上です。\n")),
         "佐藤",
         "sato@example.com",
         "会議の件",
         "明日の会議は十時から第二会議室で行います。資料は前日までに共有します。=の記号もそのまま。"
         "\n以上です。\n",
         {},
         false,
         {}},
        {"Shift_JIS 8bit with NEC and IBM extension characters",
         "From: suzuki@example.co.jp\nSubject: " + Word("Shift_JIS", Sjis("納品書（㈱サンプル）")) +
             "\n" + kDate +
             "Content-Type: text/plain; charset=\"Shift_JIS\"\nContent-Transfer-Encoding: "
             "8bit\n\n" +
             Sjis("㈱サンプルの鈴木です。\n髙橋様にもお伝えください。\n"),
         "",
         "suzuki@example.co.jp",
         "納品書（㈱サンプル）",
         "㈱サンプルの鈴木です。\n髙橋様にもお伝えください。\n",
         {},
         false,
         {}},
        {"EUC-JP in Base64",
         "From: tanaka@example.jp\nSubject: test\n" + kDate +
             "Content-Type: text/plain; charset=EUC-JP\nContent-Transfer-Encoding: base64\n\n" +
             Base64Lines(EucJp("田中です。\n承知しました。\n")),
         "",
         "tanaka@example.jp",
         "test",
         "田中です。\n承知しました。\n",
         {},
         false,
         {}},
        {"multipart/alternative: the plain text, not the HTML",
         "From: " + Word("UTF-8", "高橋") +
             " <takahashi@example.jp>\nSubject: " + Word("UTF-8", "ご案内") + "\n" + kDate +
             "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=\"" + boundary +
             "\"\n\n--" + boundary +
             "\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n" +
             Base64Lines("プレーンテキストの本文です。\n") + "--" + boundary +
             "\nContent-Type: text/html; charset=UTF-8\n\n<p>HTMLの本文です。</p>\n--" + boundary +
             "--\n",
         "高橋",
         "takahashi@example.jp",
         "ご案内",
         "プレーンテキストの本文です。\n",
         {},
         false,
         {}},
        {"multipart/mixed: the attachment is named, not opened",
         "From: " + Word("ISO-2022-JP", Jis("山田")) +
             " <taro@example.jp>\nSubject: " + Word("ISO-2022-JP", Jis("見積書送付")) + "\n" +
             kDate + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"" + boundary +
             "\"\n\nThis is a multi-part message in MIME format.\n--" + boundary +
             "\nContent-Type: text/plain; charset=ISO-2022-JP\n\n" + Jis("見積書を添付します。\n") +
             "--" + boundary + "\nContent-Type: application/pdf; name=\"" +
             Word("ISO-2022-JP", Jis("見積書.pdf")) +
             "\"\nContent-Disposition: attachment; filename=\"" +
             Word("ISO-2022-JP", Jis("見積書.pdf")) + "\"\nContent-Transfer-Encoding: base64\n\n" +
             Base64Lines(std::string("%PDF-1.4\n\0\x01\x02\xff", 13)) + "--" + boundary +
             "\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\n" +
             Base64Lines("\x89PNG") + "--" + boundary + "--\n",
         "山田",
         "taro@example.jp",
         "見積書送付",
         "見積書を添付します。\n",
         {"見積書.pdf", "名前のない添付（image/png）"},
         false,
         {}},
        {"multipart/mixed: an inline HTML part after the plain body is named",
         "From: taro@example.jp\nSubject: inline\n" + kDate +
             "Content-Type: multipart/mixed; boundary=\"M\"\n\n--M\n"
             "Content-Type: text/plain; charset=UTF-8\n\n本文です。\n--M\n"
             "Content-Type: text/html; charset=UTF-8\n\n<p>別の文書です。</p>\n--M--\n",
         "",
         "taro@example.jp",
         "inline",
         "本文です。\n",
         {"名前のない添付（text/html）"},
         false,
         {}},
        {"HTML with a text file attached: the HTML's text, the file named",
         "From: taro@example.jp\nSubject: memo\n" + kDate +
             "Content-Type: multipart/mixed; boundary=\"M\"\n\n--M\n"
             "Content-Type: text/html; charset=UTF-8\n\n<p>HTMLの本文です。</p>\n--M\n"
             "Content-Type: text/plain; charset=UTF-8\n"
             "Content-Disposition: attachment; filename=\"memo.txt\"\n\nメモです。\n--M--\n",
         "",
         "taro@example.jp",
         "memo",
         "HTMLの本文です。\n",
         {"memo.txt"},
         true,
         {"HTML"}},
        {"HTML only: the text with the tags, the script and the style taken out",
         "From: news@example.jp\nSubject: " + Word("UTF-8", "お知らせ") + "\n" + kDate +
             "Content-Type: text/html; charset=UTF-8\nContent-Transfer-Encoding: "
             "quoted-printable\n\n" +
             QuotedPrintable("<html><head><title>題</title><style>p{color:red}</style></head>"
                             "<body><p>いつも&amp;ありがとう\n  ございます。</p><script>alert(1)"
                             "</script><div>一行目<br>二行目</div><ul><li>項目A</li><li>項目B"
                             "</li></ul></body></html>\n"),
         "",
         "news@example.jp",
         "お知らせ",
         "いつも&ありがとう ございます。\n\n一行目\n二行目\n\n・項目A\n・項目B\n",
         {},
         true,
         {"HTML"}},
        {"truncated: the multipart ends in its Base64 text",
         "From: taro@example.jp\nSubject: cut\n" + kDate +
             "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n--" + boundary +
             "\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n" +
             Base64Lines("途中で切れたメールです。\n") + "--" + boundary +
             "\nContent-Type: application/zip; name=\"a.zip\"\nContent-Transfer-Encoding: "
             "base64\n\nUEsDBAoAAAAAA",
         "",
         "taro@example.jp",
         "cut",
         "途中で切れたメールです。\n",
         {"a.zip"},
         false,
         {"途中で切れています"}},
        {"a wrong label: UTF-8 bytes labelled ISO-2022-JP are read as UTF-8, and said so",
         "From: taro@example.jp\nSubject: label\n" + kDate +
             "Content-Type: text/plain; charset=ISO-2022-JP\nContent-Transfer-Encoding: 8bit\n\n"
             "ラベルが違うメールです。\n",
         "",
         "taro@example.jp",
         "label",
         "ラベルが違うメールです。\n",
         {},
         false,
         {"「ISO-2022-JP」", "UTF-8 として読みました"}},
        {"lines ended by CR alone",
         WithCrAlone("From: " + Word("ISO-2022-JP", Jis("山田")) +
                     " <taro@example.jp>\nSubject: " + Word("ISO-2022-JP", Jis("見積もり")) + "\n" +
                     kDate + "Content-Type: text/plain; charset=Shift_JIS\n\n" +
                     Sjis("山田です。\n見積もりをお送りします。\n")),
         "山田",
         "taro@example.jp",
         "見積もり",
         "山田です。\n見積もりをお送りします。\n",
         {},
         false,
         {}},
        {"UTF-7",
         "From: taro@example.jp\nSubject: =?UTF-7?Q?+ZeVnLIqe-?=\n" + kDate +
             "Content-Type: text/plain; charset=UTF-7\n\n+ZeVnLIqe-\n",
         "",
         "taro@example.jp",
         "日本語",
         "日本語\n",
         {},
         false,
         {}},
        {"Content-Type \"text\" without a subtype is text/plain, its charset kept",
         "From: taro@example.jp\nSubject: text\n" + kDate +
             "Content-Type: text; charset=ISO-2022-JP\n\n" + Jis("本文です。\n"),
         "",
         "taro@example.jp",
         "text",
         "本文です。\n",
         {},
         false,
         {}},
        {"multipart/alternative of [related [plain, image], html]: the plain text",
         "From: taro@example.jp\nSubject: alt\n" + kDate +
             "Content-Type: multipart/alternative; boundary=\"A\"\n\n--A\n"
             "Content-Type: multipart/related; boundary=\"R\"\n\n--R\n"
             "Content-Type: text/plain; charset=UTF-8\n\nプレーンテキストです。\n--R\n"
             "Content-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBORw==\n--R--\n"
             "--A\nContent-Type: text/html; charset=UTF-8\n\n<p>HTMLです。</p>\n--A--\n",
         "",
         "taro@example.jp",
         "alt",
         "プレーンテキストです。\n",
         {"名前のない添付（image/png）"},
         false,
         {}},
        {"a header not ended by a blank line: its first line that is no field starts the body",
         "From: taro@example.jp\r\nSubject: no blank\r\n" + ToCrLf(kDate) +
             "本文です。\r\n二行目: これも本文\r\n",
         "",
         "taro@example.jp",
         "no blank",
         "本文です。\n二行目: これも本文\n",
         {},
         false,
         {"UTF-8 として読みました"}},
        {"labelled Base64 but a text that cannot be (a character left over): as it came",
         "From: taro@example.jp\nSubject: b64\n" + kDate +
             "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n"
             "plain words of the text\nnot Base64 at all\n",
         "",
         "taro@example.jp",
         "b64",
         "plain words of the text\nnot Base64 at all\n",
         {},
         false,
         {}},
        {"an mbox \"From \" line after another header line",
         "Return-Path: <taro@example.jp>\nFrom taro@example.jp Tue Dec 15 14:03:00 2026\n"
         "From: taro@example.jp\nSubject: mbox\n" +
             kDate + "\nbody\n",
         "",
         "taro@example.jp",
         "mbox",
         "body\n",
         {},
         false,
         {}},
    };
}

// Each row is checked in turn. A refusal fails the row with its reason and moves on, so one bad
// row does not hide the rest.
TEST(ReadReceivedMessage, ReadsTheShapesOfJapaneseMail) {
    for (const MessageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto read = ReadReceivedMessage(c.bytes);
        if (!std::holds_alternative<ReceivedMessage>(read)) {
            ADD_FAILURE() << std::get<NotMail>(read).reason.japanese;
            continue;
        }
        const ReceivedMessage& message = std::get<ReceivedMessage>(read);
        EXPECT_EQ(message.fromName, c.fromName);
        EXPECT_EQ(message.fromAddress, c.fromAddress);
        EXPECT_EQ(message.subject, c.subject);
        EXPECT_EQ(message.body, c.body);
        EXPECT_EQ(message.attachments, c.attachments);
        EXPECT_EQ(message.bodyFromHtml, c.fromHtml);
        EXPECT_TRUE(message.date.has_value());
        if (message.date) {
            EXPECT_EQ(message.date->unixSeconds, 1797310980);  // 2026-12-15 05:03 UTC
            EXPECT_EQ(message.date->offsetMinutes, 540);
        }
        // Each expected note is a piece of text that must appear in at least one of the message's
        // notes.
        for (const std::string& note : c.notes) {
            bool found = false;
            for (const Note& given : message.notes) {
                found |= given.japanese.find(note) != std::string::npos;
            }
            EXPECT_TRUE(found) << note;
        }
        // A row that expects no notes fails on any note. The text after << is built only when the
        // check fails, so front() is reached only when a note exists.
        if (c.notes.empty()) {
            EXPECT_TRUE(message.notes.empty()) << message.notes.front().japanese;
        }
    }
}

// What is not mail comes back as NotMail with a reason in both languages. The Japanese reason must
// contain the expected piece, and the English reason starts with the same prefix in every case.
TEST(ReadReceivedMessage, RefusesWhatIsNotMail) {
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", "ヘッダーがありません"},
        {"a text", "こんにちは。\nSubject: これは本文\n", "ヘッダーがありません"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "文字でないデータ"},
        {"NUL in a header", std::string("From: a@b\0c\n\nx", 15), "文字でないデータ"},
        {"a header without a mail field", "Title: note\nTags: a\n\nbody\n", "Subject"},
        {"a continuation first", " folded: x\nFrom: a@example.jp\n\nx\n", "ヘッダーがありません"},
    };
    // A first line that is no field makes the input headerless even if a Subject line follows. A
    // first line that is a continuation counts the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadReceivedMessage(c.bytes);
        ASSERT_TRUE(std::holds_alternative<NotMail>(read));
        const Note& reason = std::get<NotMail>(read).reason;
        EXPECT_NE(reason.japanese.find(c.reason), std::string::npos) << reason.japanese;
        EXPECT_TRUE(reason.english.starts_with("not mail (")) << reason.english;
    }
}

// GMime parses no deeper than 1,024 levels: the reader must hear that the rest was not read.
TEST(ReadReceivedMessage, SaysWhenPartsLieTooDeepToRead) {
    // The two depths, 1000 and 1100 levels, stand on either side of the 1,024-level limit.
    for (const int levels : {1000, 1100}) {
        SCOPED_TRACE(levels);
        std::string bytes = "From: taro@example.jp\nSubject: deep\n";
        // Each level opens a multipart with its own boundary and starts its first part at once, so
        // the next level's header is that part's header.
        for (int i = 0; i < levels; ++i) {
            bytes += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\n\n--b" +
                     std::to_string(i) + "\n";
        }
        bytes += "Content-Type: text/plain\n\ndeep\n";
        // The closing delimiters run innermost first, matching the order in which the levels
        // opened.
        for (int i = levels - 1; i >= 0; --i) bytes += "--b" + std::to_string(i) + "--\n";
        const auto read = ReadReceivedMessage(bytes);
        ASSERT_TRUE(std::holds_alternative<ReceivedMessage>(read));
        const ReceivedMessage& message = std::get<ReceivedMessage>(read);
        const bool said = std::ranges::any_of(message.notes, [](const Note& note) {
            return note.japanese.find("1,024 段より深く") != std::string::npos;
        });
        // Past the limit the text part is never reached, so the body is empty and a note says so.
        // Below the limit the text is read and no such note is given.
        EXPECT_EQ(said, levels > 1024);
        EXPECT_EQ(message.body, levels > 1024 ? "" : "deep\n");
    }
}

// An mbox From line before the header is passed over rather than taken for a field. A message with
// no Date gives no date.
TEST(ReadReceivedMessage, TakesAnMboxFromLineAndAMessageWithoutDate) {
    const auto read = ReadReceivedMessage(
        "From taro@example.jp Tue Dec 15 14:03:00 2026\nFrom: taro@example.jp\nSubject: "
        "x\n\nbody\n");
    ASSERT_TRUE(std::holds_alternative<ReceivedMessage>(read));
    const ReceivedMessage& message = std::get<ReceivedMessage>(read);
    EXPECT_EQ(message.fromAddress, "taro@example.jp");
    EXPECT_EQ(message.body, "body\n");
    EXPECT_FALSE(message.date.has_value());
}

// Headers are whatever the sender's software wrote: bytes of no encoding in them must not reach
// the reply as bytes that are no UTF-8 (the reply could then not be shown or written).
TEST(ReadReceivedMessage, GivesUtf8ForHeaderBytesOfNoEncoding) {
    // Bytes that are valid in no charset appear in the display name, in the Subject and in an
    // attachment name.
    const auto read = ReadReceivedMessage(
        "From: b\xFF\xFF/\xEB\xF6\xBC\x90\x99 <a@example.jp>\nSubject: \xFF\xFEx\n"
        "Content-Type: multipart/mixed; boundary=XX\n\n--XX\nContent-Type: text/plain\n\nok\n"
        "--XX\nContent-Type: application/pdf; name=\"\xFF.pdf\"\n\nAAEC\n--XX--\n");
    ASSERT_TRUE(std::holds_alternative<ReceivedMessage>(read));
    const ReceivedMessage& message = std::get<ReceivedMessage>(read);
    // Every text handed out must convert to UTF-16, which ToUtf16 does only for valid UTF-8. The
    // body of the plain part must come through untouched.
    std::vector<std::string> texts = {message.fromName, message.fromAddress, message.subject,
                                      message.body};
    texts.insert(texts.end(), message.attachments.begin(), message.attachments.end());
    for (const std::string& text : texts) {
        EXPECT_TRUE(utf8::ToUtf16(text).has_value()) << text;
    }
    EXPECT_EQ(message.body, "ok\n");
}

// A label is trusted when the bytes fit it. Otherwise the bytes are read as what they do fit, and
// a note names that reading. With no label, plain ASCII needs no note, but Japanese bytes get one.
TEST(DecodeCharset, TrustsALabelTheBytesFitAndNamesTheOneTheyRead) {
    const struct {
        std::string bytes;
        const char* label;
        const char* text;
        const char* note;  // nullptr: none
    } cases[] = {
        {Jis("日本語"), "iso-2022-jp", "日本語", nullptr},
        {Sjis("日本語"), "Shift_JIS", "日本語", nullptr},
        {"caf\xe9", "ISO-8859-1", "café", nullptr},
        {"plain", "", "plain", nullptr},
        {"日本語", "iso-2022-jp", "日本語", "UTF-8 として読みました"},
        {Sjis("日本語"), "utf-8", "日本語", "Shift_JIS として読みました"},
        {EucJp("日本語です"), "", "日本語です", "文字コードの指定がない"},
        {Jis("日本語"), "us-ascii", "日本語", "ISO-2022-JP として読みました"},
        {Jis("日本語"), "US-ASCII", "日本語", "ISO-2022-JP として読みました"},
        {"+ZeVnLIqe-", "utf-7", "日本語", nullptr},
        // EUC-JP bytes are Shift_JIS half-width kana; half-width kana that are no EUC-JP stay.
        {EucJp("お世話になっております。"), "Shift_JIS", "お世話になっております。",
         "「Shift_JIS」と書かれていましたが、EUC-JP"},
        {Sjis("ｶﾀｶﾅ ﾃﾞｽ"), "Shift_JIS", "ｶﾀｶﾅ ﾃﾞｽ", nullptr},
        {Sjis("ｶﾀｶﾅ"), "Shift_JIS", "ｶﾀｶﾅ", nullptr},  // EUC-JP's 鏡凝
        // Japanese only when the bytes read as it plausibly: else windows-1252.
        {"world\x92s caf\xE9", "", "world’s café", "windows-1252 として読みました"},
        {"world\x92s", "us-ascii", "world’s", "windows-1252 として読みました"},
        {"\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7\xA1\xA3\xCE\xD2\xC3\xC7\xC3\xF7\xCC\xEC"
         "\xBF\xAA\xBB\xE1\xCC\xD6\xC2\xDB\xD5\xE2\xB8\xF6\xCE\xCA\xCC\xE2\xA1\xA3",
         "", "ÄãºÃ£¬ÊÀ½ç¡£ÎÒÃÇÃ÷Ìì¿ª»áÌÖÂÛÕâ¸öÎÊÌâ¡£", "windows-1252 として読みました"},
        {Sjis("山田"), "", "山田", "Shift_JIS として読みました"},
        {Sjis("お世話になっております。"), "x-unknown", "お世話になっております。",
         "Shift_JIS として読みました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CharsetText read = DecodeCharset(c.bytes, c.label);
        EXPECT_EQ(read.utf8, c.text);
        if (c.note == nullptr) {
            // The note text after << is built only when the check fails, which happens only when a
            // note is present.
            EXPECT_FALSE(read.note.has_value()) << read.note->japanese;
        } else {
            // A missing note becomes an empty Note, so the find fails and the row reports it.
            EXPECT_NE(read.note.value_or(Note{}).japanese.find(c.note), std::string::npos)
                << read.note.value_or(Note{}).japanese;
        }
    }
}

// Block ends become line ends, and a paragraph leaves a blank line. Table cells are joined by a
// space and rows by a line end. List items take a mark or a number, and an ol's start attribute
// resumes numbering after a blank line. A link shows its target in angle brackets, unless its text
// already is that target or the link points to mail or within the page.
TEST(TextOfHtml, KeepsWhatAReaderSees) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>a</p><p>b</p>", "a\n\nb\n"},
        {"<div>a</div><div>b</div>", "a\nb\n"},
        {"x<br>y<br/>z", "x\ny\nz\n"},
        {"<pre>  a\n    b</pre>", "  a\n    b\n"},
        {"a&nbsp;&lt;b&gt; &#x3042;", "a <b> あ\n"},
        {"<!-- hidden --><style>x{}</style>見える", "見える\n"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", "1 2\n3\n"},
        {"", ""},
        {"<ul><li>納期：来月末</li><li>b<ul><li>c</li></ul></li></ul>",
         "・納期：来月末\n・b\n・c\n"},
        {"<ol><li>a</li><li>b</li></ol><ol start=\"3\"><li>c</li></ol>", "1. a\n2. b\n\n3. c\n"},
        {"<a href=\"https://example.jp/x\">詳細はこちら</a>をご覧ください。",
         "詳細はこちら <https://example.jp/x>をご覧ください。\n"},
        {"<a href=\"https://example.jp/\"> https://example.jp/ </a>", "https://example.jp/\n"},
        {"<a href=\"mailto:a@example.jp\">a@example.jp</a> <a href=\"#top\">上へ</a>",
         "a@example.jp 上へ\n"},
    };
    // Every non-empty result ends in a line end, and empty HTML gives empty text.
    for (const auto& c : cases) EXPECT_EQ(TextOfHtml(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace tabiro::mail
