/*
 * Tests how a reply is framed. FindSender reads the sender's company, department, title and name
 * from a received text's signature or first lines. AddressBlock turns such an Addressee into the
 * heading lines, ending in a single honorific. SeasonalPhrase picks a greeting by the third of the
 * month. FrameReply puts the address block, greeting, own name, closing and signature around a
 * Shift_JIS text and reports where the caret or selection goes. Texts are written in UTF-8 and
 * converted with Sjis, and results are decoded back so that failures print readably.
 */
#include "commands/reply_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "commands/addressee.h"
#include "commands/business_words.h"
#include "commands/seasonal_greeting.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

// Converts UTF-8 with LF into Shift_JIS with CR LF, the form FrameReply takes.
std::string Sjis(std::string_view utf8) { return ToCrLf(SjisFromUtf8(utf8)); }

// Splits on LF only and keeps empty lines. Text ending in LF yields a final empty string, and
// empty text yields one empty line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // std::min folds npos into text.size(), so the last piece runs to the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    // Joins lines with " / " so that a block of several lines compares as one string. While out is
    // still empty no separator is written, so an empty first line adds none before the second.
    for (const std::string& line : lines) out += (out.empty() ? "" : " / ") + line;
    return out;
}

TEST(ReplyFrame, TheSenderIsFoundInTheSignatureOrTheFirstLines) {
    // 〔会社名〕 and 〔お名前〕 mark what could not be found. (株) and a spaced 株式会社 come out as 株式会社サンプル, 一同
    // becomes 各位, and a department without a person gets 御中. A company line above the addressee
    // that equals the second argument, as in the eighth case, is not taken as the sender's
    // company.
    const std::pair<const char*, const char*> cases[] = {
        {"佐藤様\nお世話になっております。\n見積をお送りします。\n--\n"
         "株式会社サンプル 営業部 部長 山田太郎\nTEL 03-1234-5678",
         "株式会社サンプル / 営業部 部長 山田太郎様"},
        {"資料です。\n--\n山田 太郎（株式会社サンプル）\nyamada@sample.co.jp",
         "株式会社サンプル / 山田 太郎様"},
        {"Thanks.\n-- \nTaro Yamada\nSales Manager\nSample Trading Co., Ltd.\n"
         "Phone: +81-3-1234-5678",
         "Sample Trading Co., Ltd. / Taro Yamada様"},
        {"了解です。\n━━━━━━━━\nサンプル株式会社\n総務課 課長\n鈴木 一郎\nTEL 03-0000-0000",
         "サンプル株式会社 / 総務課 課長 鈴木 一郎様"},
        {"了解です。\n----------\n(株)サンプル 開発部\n阿部 花子\n携帯 090-1111-2222",
         "株式会社サンプル / 開発部 阿部 花子様"},
        {"了解です。\n==========\n株式会社 サンプル 営業部\n山田\nTEL 03-1234-5678",
         "株式会社サンプル / 営業部 山田様"},
        {"佐藤様\n\nお世話になっております。\n株式会社サンプルの山田です。\n\n見積の件、承知しまし"
         "た。",
         "株式会社サンプル / 山田様"},
        {"株式会社テスト\n佐藤様\n\nお世話になっております。\n営業部の山田です。\n\n承知しました。",
         "〔会社名〕 / 営業部 山田様"},
        {"株式会社サンプル 営業部 部長 山田太郎\n\n先日はありがとうございました。",
         "株式会社サンプル / 営業部 部長 山田太郎様"},
        {"お問い合わせありがとうございます。\n---------\n株式会社サンプル\n"
         "カスタマーサポートセンター\nsupport@sample.co.jp",
         "株式会社サンプル / カスタマーサポートセンター 御中"},
        {"ご案内です。\n-- \n株式会社サンプル 営業部一同", "株式会社サンプル / 営業部各位"},
        {"From: 山田太郎 <yamada@sample.co.jp>\nSubject: 見積\n\n見積を送ります。",
         "〔会社名〕 / 山田太郎様"},
        {"了解です。\n--\n株式会社サンプル 営業部長\nTEL 03-1234-5678",
         "株式会社サンプル / 営業部長 〔お名前〕様"},
        {"Thanks!\n\n--\nJohn Smith\nDirector, Sample Inc.\njohn@sample.example.com",
         "Sample Inc. / John Smith様"},
        {"山田様\nご確認ください。\n\n佐藤花子（株式会社テスト 営業部）",
         "株式会社テスト / 営業部 佐藤花子様"},
        {"よろしく", "〔会社名〕 / 〔お名前〕様"},
    };
    // Streaming the received text after each check makes a failing case name itself.
    for (const auto& [text, block] : cases) {
        EXPECT_EQ(Joined(AddressBlock(FindSender(Lines(text), "株式会社テスト"))), block) << text;
    }
}

// The honorific rules hold whatever the received text gave: 様 follows a name or the marker of
// one, never a title, 御中 or 各位.
TEST(ReplyFrame, TheAddressBlockNeverWritesAWrongHonorific) {
    using Kind = Addressee::Kind;
    // None of these titles may ever be followed directly by 様 in any block.
    const char* titles[] = {"部長", "課長", "社長", "代表取締役社長", "主任", "マネージャー"};
    std::size_t blocks = 0;
    for (Kind kind : {Kind::Person, Kind::Organisation, Kind::Group}) {
        for (const char* company : {"", "株式会社サンプル"}) {
            for (const char* department : {"", "営業部"}) {
                for (const char* title : {"", "部長", "部長様", "代表取締役社長"}) {
                    for (const char* name :
                         {"", "山田太郎", "山田部長", "山田様", "部長", "各位"}) {
                        for (const char* group : {"", "関係者", "営業部一同"}) {
                            const Addressee a{kind, company, department, title, name, group};
                            const std::vector<std::string> block = AddressBlock(a);
                            ++blocks;
                            ASSERT_FALSE(block.empty());
                            const std::string all = Joined(block);
                            // Doubled honorifics must not appear anywhere in the joined block,
                            // with or without a space between them.
                            for (const char* wrong :
                                 {"各位様", "御中様", "御中 様", "様様", "様 様"}) {
                                EXPECT_EQ(all.find(wrong), std::string::npos) << all;
                            }
                            for (const char* t : titles) {
                                EXPECT_EQ(all.find(std::string(t) + "様"), std::string::npos)
                                    << all;
                            }
                            // The last line ends in exactly one of 様, 御中 or 各位. find and rfind
                            // agree only when 様 occurs once or not at all.
                            const std::string& last = block.back();
                            const int endings = last.ends_with("様") + last.ends_with("御中") +
                                                last.ends_with("各位");
                            EXPECT_EQ(endings, 1) << all;
                            EXPECT_EQ(all.find("様"), all.rfind("様")) << all;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(blocks, 3u * 2 * 2 * 4 * 6 * 3);
    using K = Addressee::Kind;
    // A title inside a name ("山田部長") moves in front as "部長 山田". An existing 様 is not doubled, and
    // ㈱ becomes 株式会社. An organisation with no department stays on one line, and a group already
    // ending in 各位 gets no second one.
    const std::pair<Addressee, const char*> cases[] = {
        {{K::Person, "株式会社サンプル", "営業部", "部長", "山田太郎", ""},
         "株式会社サンプル / 営業部 部長 山田太郎様"},
        {{K::Person, "株式会社サンプル", "", "", "山田部長", ""}, "株式会社サンプル / 部長 山田様"},
        {{K::Person, "", "", "部長", "", ""}, "〔会社名〕 / 部長 〔お名前〕様"},
        {{K::Person, "", "", "", "山田様", ""}, "〔会社名〕 / 山田様"},
        {{K::Organisation, "株式会社サンプル", "", "", "", ""}, "株式会社サンプル 御中"},
        {{K::Organisation, "㈱サンプル", "総務部", "", "", ""}, "株式会社サンプル / 総務部 御中"},
        {{K::Group, "株式会社サンプル", "営業部", "", "", "営業部"},
         "株式会社サンプル / 営業部各位"},
        {{K::Group, "", "", "", "", "関係者各位"}, "〔会社名〕 / 関係者各位"},
    };
    for (const auto& [addressee, block] : cases) EXPECT_EQ(Joined(AddressBlock(addressee)), block);
}

TEST(ReplyFrame, TheSeasonalGreetingChangesAtEachThirdOfTheMonth) {
    // The phrase changes on the 11th and the 21st: January 10 gives 新春, the 11th 厳寒 and the 21st
    // 大寒. Dates that do not exist (2026-02-29, 1900-02-29, April 31, month 13, day 0) give "".
    // 2000 and 2024 are leap years, since a year divisible by 100 is a leap year only when it is
    // divisible by 400.
    const std::pair<CalendarDate, const char*> cases[] = {
        {{2026, 1, 1}, "新春の候"},   {{2026, 1, 10}, "新春の候"}, {{2026, 1, 11}, "厳寒の候"},
        {{2026, 1, 20}, "厳寒の候"},  {{2026, 1, 21}, "大寒の候"}, {{2026, 1, 31}, "大寒の候"},
        {{2026, 2, 1}, "立春の候"},   {{2026, 2, 28}, "向春の候"}, {{2024, 2, 29}, "向春の候"},
        {{2026, 4, 30}, "晩春の候"},  {{2026, 5, 1}, "新緑の候"},  {{2026, 12, 15}, "寒冷の候"},
        {{2026, 12, 31}, "歳末の候"}, {{2027, 1, 1}, "新春の候"},  {{2026, 2, 29}, ""},
        {{1900, 2, 29}, ""},          {{2000, 2, 29}, "向春の候"}, {{2026, 4, 31}, ""},
        {{2026, 13, 1}, ""},          {{2026, 6, 0}, ""},
    };
    for (const auto& [date, phrase] : cases) {
        EXPECT_EQ(SeasonalPhrase(date), phrase)
            << date.year << "-" << date.month << "-" << date.day;
    }
    // Days 10, 20 and 28 fall in each third of each month. 36 distinct phrases means no two thirds
    // share one.
    std::set<std::string_view> all;
    for (int month = 1; month <= 12; ++month) {
        for (int day : {10, 20, 28}) all.insert(SeasonalPhrase({2026, month, day}));
    }
    EXPECT_EQ(all.size(), 36u);
}

// The received text is already quoted with "> ", its signature included, and FindSender still
// reads the sender through the quote marks.
constexpr const char* kReceived =
    "> 佐藤様\n> \n> お世話になっております。\n> 見積書をお送りします。\n> \n> --\n"
    "> 株式会社サンプル 営業部 部長 山田太郎\n> TEL 03-1234-5678\n";

TEST(ReplyFrame, TheFrameGoesAroundTheWholeText) {
    const ReplyProfile profile{Sjis("佐藤"), Sjis("株式会社テスト"),
                               Sjis("--\n株式会社テスト 佐藤花子\n"), false};
    const FramedReply framed = FrameReply(Sjis(kReceived), profile, {2026, 12, 15});
    // The opening is the address block and a blank line, then the greeting and self-introduction.
    // Two more empty lines follow for the answer before the quotation, and the closing and
    // signature come after it.
    const std::string head =
        "株式会社サンプル\n営業部 部長 山田太郎様\n\nお世話になっております。\n"
        "株式会社テストの佐藤です。\n\n";
    EXPECT_EQ(cp932::DecodeToUtf8(framed.text),
              cp932::DecodeToUtf8(Sjis(head + "\n\n" + kReceived +
                                       "\n引き続きよろしくお願いいたします。\n\n--\n"
                                       "株式会社テスト 佐藤花子\n")));
    // Nothing to fill in: the caret waits on the empty line for the answer.
    EXPECT_EQ(framed.selectionStart, Sjis(head).size());
    // A length of 0 makes a caret, not a selection, placed at the end of head, on the first empty
    // line.
    EXPECT_EQ(framed.selectionLength, 0u);
}

// A mail client's draft may hold the writer's signature already (after "-- ", or the one set in
// 返信の設定): the closing goes before it and no second signature follows.
TEST(ReplyFrame, ADraftsOwnSignatureGetsTheClosingBeforeItAndNoSecondOne) {
    // The set signature starts and ends with a rule line. The last case shows that its first rule
    // line alone is not taken as the signature.
    const std::string own = "━━━━\n佐藤花子\n━━━━\n";
    const ReplyProfile profile{Sjis("佐藤"), {}, Sjis(own), false};
    const std::string quote = "山田様の書きました:\n> 山田です。\n> 見積書をお送りします。\n";
    const std::string closing = "\n引き続きよろしくお願いいたします。\n\n";
    // quoteEnd is the last quoted line with the line break before it, so the search lands after
    // the whole quotation. Decoding it makes it comparable with the decoded framed text.
    const std::string quoteEnd = cp932::DecodeToUtf8(Sjis("\n> 見積書をお送りします。\n"));
    const struct {
        const char* name;
        std::string draft;
        std::string tail;  // what follows the quotation
    } cases[] = {
        {"the client's \"-- \" and the signature set", quote + "\n-- \n" + own,
         closing + "-- \n" + own},
        {"the client's \"-- \" and another signature", quote + "\n-- \nSato\n",
         closing + "-- \nSato\n"},
        {"the signature set, without \"-- \", last line unended",
         quote + "\n" + own.substr(0, own.size() - 1), closing + own},
        {"a quoted \"-- \" is the sender's: the signature set follows", quote + "> -- \n> 山田\n",
         "> -- \n> 山田\n" + closing + own},
        {"the set signature's first line alone is no signature", quote + "\n━━━━\n",
         "\n━━━━\n" + closing + own},
    };
    // Each case compares everything after the quotation with the expected tail: the closing, then
    // one signature.
    for (const auto& c : cases) {
        const std::string framed =
            cp932::DecodeToUtf8(FrameReply(Sjis(c.draft), profile, {2026, 12, 15}).text);
        const std::size_t after = framed.find(quoteEnd);
        ASSERT_NE(after, std::string::npos) << c.name;
        EXPECT_EQ(framed.substr(after + quoteEnd.size()), cp932::DecodeToUtf8(Sjis(c.tail)))
            << c.name;
    }
    // Nothing quoted: the text is the received message, its "-- " the sender's.
    const std::string received =
        cp932::DecodeToUtf8(FrameReply(Sjis("ok\n-- \n山田\n"), profile, {2026, 12, 15}).text);
    // With no quoted line the whole text is the sender's message. Its "-- " block stays, and the
    // closing and the profile's signature follow it.
    EXPECT_TRUE(received.ends_with(cp932::DecodeToUtf8(Sjis("-- \n山田\n" + closing + own))));
}

TEST(ReplyFrame, TheFormalStyleOpensWithTheSeasonAndTheFirstMarkerIsSelected) {
    const ReplyProfile profile{Sjis("佐藤"), {}, {}, true};
    // April 5 falls in the first third of April and gives 陽春の候, followed by the 貴社 wording for a
    // company. The selection covers the first marker, 〔会社名〕 at offset 0.
    const FramedReply framed = FrameReply(Sjis("よろしく"), profile, {2026, 4, 5});
    const std::string expected =
        "〔会社名〕\n〔お名前〕様\n\n陽春の候、貴社ますますご清栄のこととお慶び申し上げます。\n"
        "お世話になっております。\n佐藤です。\n\n\n\nよろしく\n\n"
        "引き続きよろしくお願いいたします。\n";
    EXPECT_EQ(cp932::DecodeToUtf8(framed.text), cp932::DecodeToUtf8(Sjis(expected)));
    EXPECT_EQ(framed.selectionStart, 0u);
    EXPECT_EQ(framed.text.substr(framed.selectionStart, framed.selectionLength),
              Sjis("〔会社名〕"));
    // A person without a company is wished well as a person.
    const FramedReply person = FrameReply(Sjis("ok\n-- \n山田太郎\n"), profile, {2026, 4, 5});
    EXPECT_NE(cp932::DecodeToUtf8(person.text).find("陽春の候、ますますご清祥のこと"),
              std::string::npos);
    // An impossible date makes FrameReply throw std::invalid_argument, even for empty text, where
    // SeasonalPhrase only returns "".
    EXPECT_THROW(FrameReply("", profile, {2026, 2, 30}), std::invalid_argument);
}

TEST(ReplyFrame, WithoutANameTheOwnNameIsAMarkerToo) {
    const FramedReply framed = FrameReply(Sjis(kReceived), ReplyProfile{}, {2026, 1, 1});
    EXPECT_NE(cp932::DecodeToUtf8(framed.text).find("お世話になっております。\r\n〔名前〕です。"),
              std::string::npos);
    EXPECT_EQ(framed.text.substr(framed.selectionStart, framed.selectionLength), Sjis("〔名前〕"));
}

}  // namespace
}  // namespace tabiro
