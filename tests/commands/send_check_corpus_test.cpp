// Replies as the program makes them (a received business mail quoted, tidied and framed, an
// answer typed into it), clean and with one planted fault each, checked with the default kinds:
// the findings' precision and recall per kind.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "commands/quote.h"
#include "commands/quote_tidy.h"
#include "commands/reply_frame.h"
#include "commands/send_check.h"
#include "text/cp932.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) {
    std::string lf = SjisFromUtf8(utf8);
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

struct Sender {
    const char* name;      // family name
    const char* fullName;  // with the given name
    const char* company;
    const char* address;  // mail
    const char* phone;
    const char* body;  // UTF-8, LF
};

// The received messages: a greeting, a request, and the sender's signature; two quote an older
// message of the writer's, so that the tidying folds it.
const std::array<Sender, 5> kSenders = {{
    {"山田", "山田 太郎", "株式会社サンプル", "yamada@sample.example.jp", "03-1234-5678",
     "株式会社テスト\n佐藤様\n\nいつもお世話になっております。\n株式会社サンプルの山田です。\n\n"
     "先日ご依頼した見積書の件、進捗はいかがでしょうか。\n"
     "来週の会議で使いたいため、金曜日までにいただけますと助かります。\n"},
    {"田中", "田中 花子", "有限会社ミナト", "tanaka@minato.example.co.jp", "045-123-4567",
     "株式会社テスト\n佐藤様\n\nお世話になっております。\n有限会社ミナトの田中です。\n\n"
     "打ち合わせの日程について、候補日をお知らせください。\n"
     "当方は火曜日と木曜日の午後が空いております。\n"},
    {"鈴木", "鈴木 一郎", "ABC商事株式会社", "suzuki@abc.example.com", "06-6123-4567",
     "株式会社テスト\n佐藤様\n\nお世話になります。\nABC商事の鈴木です。\n\n"
     "ご送付いただいた資料を拝見しました。\n"
     "二点ほど確認したい箇所がありますので、\nお時間のあるときにご連絡ください。\n"},
    {"高橋", "高橋 健", "株式会社ノース", "takahashi@north.example.jp", "011-234-5678",
     "株式会社テスト\n佐藤様\n\nいつもお世話になっております。\n株式会社ノースの高橋です。\n\n"
     "ご回答ありがとうございます。\n納品は月末で問題ございません。\n\n"
     "> 納品の時期について、月末でよろしいでしょうか。\n"
     "> > 納品の時期を教えてください。\n"},
    {"伊藤", "伊藤 美咲", "合同会社ウエスト", "ito@west.example.jp", "092-345-6789",
     "株式会社テスト\n佐藤様\n\nお世話になっております。\n合同会社ウエストの伊藤です。\n\n"
     "請求書の宛名を変更していただけますでしょうか。\n新しい宛名は下記のとおりです。\n\n"
     "> 請求書を添付いたします。\n> > 請求書の送付をお願いします。\n"},
}};

std::string ReceivedOf(const Sender& s) {
    return Sjis(std::string(s.body) + "\n━━━━━━━━━━━━━━━━\n" + s.company + "\n" + s.fullName +
                "\nTEL: " + s.phone + "\nMail: " + s.address + "\n━━━━━━━━━━━━━━━━\n");
}

// The writer's answers, each a few lines a careful sender would send as they are.
const std::array<std::string_view, 8> kAnswers = {
    "ご連絡ありがとうございます。\n確認のうえ、改めてご連絡いたします。\n",
    "承知いたしました。\n金曜日までにお送りいたします。\n",
    "ご確認いただき、ありがとうございます。\nご指摘の点は修正いたしました。\n",
    "候補日は十二月二十日の午後と二十二日の午前です。\nご都合をお聞かせください。\n",
    "お問い合わせの件、社内で確認しております。\n今しばらくお待ちください。\n",
    "資料を添付いたしました。\nご不明な点がございましたら、お知らせください。\n",
    "お手数をおかけいたしますが、よろしくお願いいたします。\n",
    "ご依頼の件、本日手配いたしました。\n到着まで二、三日かかる見込みです。\n",
};

const ReplyProfile kProfile{SjisFromUtf8("佐藤"), SjisFromUtf8("株式会社テスト"),
                            Sjis("━━━━━━━━━━━━━━━━\n株式会社テスト 営業部\n佐藤 次郎\n"
                                 "〒100-0001 東京都千代田区千代田1-1\n"
                                 "TEL: 03-9999-0000\nMail: sato@test.example.jp\n"),
                            false};

// The reply to a sender with an answer, as the program makes it: the attribution, the quotation
// tidied, the frame, the markers filled in, the answer typed after the name.
std::string MakeReply(const Sender& s, std::string_view answer, const ReplyProfile& profile) {
    const std::string start = Sjis(std::string("2026年12月15日(火) 14:03、") + s.fullName +
                                   " 様 <" + s.address + "> からのメール:\n\n") +
                              QuoteEveryLine(ReceivedOf(s));
    std::string text = FrameReply(TidyQuotation(start), profile, {2026, 12, 17}).text;
    for (const auto& [marker, filled] :
         {std::pair<std::string, std::string>{"〔会社名〕", s.company},
          {"〔お名前〕", std::string(s.name)}}) {
        const std::string from = SjisFromUtf8(marker);
        if (const std::size_t at = text.find(from); at != std::string::npos) {
            text.replace(at, from.size(), SjisFromUtf8(filled));
        }
    }
    const std::string afterName = SjisFromUtf8("です。\r\n\r\n");
    const std::size_t at = text.find(afterName) + afterName.size();
    text.insert(at, Sjis(answer));
    return text;
}

// A fault planted in a clean reply: what the line becomes, and the kind it must be found as.
struct Plant {
    CheckKind kind;
    std::string_view from;  // UTF-8, a line of the clean reply ("" for the answer's first line)
    std::string_view to;    // what it becomes
};

const std::vector<Plant> kPlants = {
    {CheckKind::MailUnsafe, "", "①の件、確認いたしました。"},
    {CheckKind::MailUnsafe, "", "㈱ノース様の件、承知しました。"},
    {CheckKind::MailUnsafe, "", "ｶﾀﾛｸﾞをお送りします。"},
    {CheckKind::MailUnsafe, "", "第Ⅱ期の資料をお送りします。"},
    {CheckKind::MailUnsafe, "", "№12の件、承知しました。"},
    {CheckKind::MailUnsafe, "", "約10㎏の荷物です。"},
    {CheckKind::Width, "",
     "ご連絡ありがとうございます。お問い合わせの件につきましては、担当部署に確認のうえ、"
     "改めてご連絡いたします。"},
    {CheckKind::Width, "",
     "来週の打ち合わせでは、見積書と仕様書の二点について、先方のご意見を伺う予定でございます。"},
    {CheckKind::MixedForms, "", "営業部・総務部・経理部･人事部の皆様へ"},
    {CheckKind::MixedForms, "", "午前10時～正午にお伺いします。"},
    {CheckKind::MixedForms, "", "気温は－5度の予報です。"},
    {CheckKind::PersonalData, "", "担当の中村（03-5555-1234）までお電話ください。"},
    {CheckKind::PersonalData, "", "詳細は nakamura@client.example.jp までお問い合わせください。"},
    {CheckKind::PersonalData, "", "携帯は 090-1111-2222 です。"},
    {CheckKind::PersonalData, "", "送付先は〒150-0001 渋谷区神宮前1-1です。"},
    {CheckKind::PersonalData, "", "ｍｏｒｉ＠ｃｌｉｅｎｔ．ｅｘａｍｐｌｅ．ｊｐ に転送します。"},
    {CheckKind::PersonalData, "", "代表番号 0312345678 にご連絡ください。"},
    {CheckKind::Honorific, "", "山田部長様にもよろしくお伝えください。"},
    {CheckKind::Honorific, "", "関係者各位様"},
    {CheckKind::Honorific, "", "株式会社ノース御中 様"},
    {CheckKind::Honorific, "", "田中社長様にご確認いただきました。"},
    {CheckKind::Honorific, "", "社員各位殿"},
    {CheckKind::ReplyFrame, "", "〔お名前〕様にお渡しください。"},
    {CheckKind::ReplyFrame, "", "納期は2027年XX月の予定です。"},
    {CheckKind::ReplyFrame, "", "金額は○○円となります。"},
    {CheckKind::ReplyFrame, "", "担当は××です。"},
    {CheckKind::ReplyFrame, "", "数量は＿＿個でお願いします。"},
    {CheckKind::ReplyFrame, "", "【要確認】単価を記入"},
    {CheckKind::ReplyFrame, "お世話になっております。", "　"},  // the greeting taken out
    {CheckKind::ChangedQuotation, "> 先日ご依頼した見積書の件、進捗はいかがでしょうか。",
     "> 先日ご依頼した請求書の件、進捗はいかがでしょうか。"},
    {CheckKind::ChangedQuotation, "> 当方は火曜日と木曜日の午後が空いております。",
     "> 当方は水曜日の午後が空いております。"},
    {CheckKind::ChangedQuotation, "> ご送付いただいた資料を拝見しました。",
     "> ご送付いただいた資料を確認しました。"},
    {CheckKind::ChangedQuotation, "> 納品は月末で問題ございません。",
     "> 納品は来月で問題ございません。"},
    {CheckKind::ChangedQuotation, "> 新しい宛名は下記のとおりです。", "> 新しい宛名は以下です。"},
    {CheckKind::MailUnsafe, "", "Ⅰ期とⅡ期の比較です。"},
    {CheckKind::Width, "",
     "お忙しいところ恐れ入りますが、添付の資料をご確認のうえ、今週中にご返信いただけますと幸いです"
     "。"},
    {CheckKind::MixedForms, "", "東京･大阪・名古屋・福岡"},
    {CheckKind::PersonalData, "", "FAX 06(6111)2222 へお送りください。"},
    {CheckKind::Honorific, "", "営業課長様によろしくお伝えください。"},
    {CheckKind::ReplyFrame, "", "〔会社名〕の皆様へ"},
};

struct Tally {
    int found = 0;   // planted and found
    int missed = 0;  // planted and not found
    int false_ = 0;  // found where nothing was planted
};

TEST(SendCheckCorpus, CleanRepliesFindNothingAndEveryPlantIsFound) {
    ASSERT_EQ(kPlants.size(), 40u);
    std::array<Tally, kCheckKinds> tally{};
    const auto record = [&](std::string_view name, const std::string& text,
                            const std::string& received, std::optional<std::size_t> plantedLine,
                            std::optional<CheckKind> plantedKind) {
        CheckOptions options;
        options.received = received;
        options.signature = kProfile.signature;
        bool caught = false;
        for (const CheckFinding& f : CheckBeforeSending(text, options)) {
            // What is missing (a greeting) is found where the frame starts, not on the line.
            const bool onPlant = plantedLine && (f.line == *plantedLine ||
                                                 (f.length == 0 && f.kind == *plantedKind));
            if (onPlant && f.kind == *plantedKind) {
                caught = true;
                continue;
            }
            if (onPlant) continue;  // another kind's finding of the same fault
            ++tally[static_cast<std::size_t>(f.kind)].false_;
            ADD_FAILURE() << name << ": " << f.line << ":" << f.column << " "
                          << CheckKindName(f.kind) << " "
                          << cp932::DecodeToUtf8(CheckMessage(text, f, options));
        }
        if (plantedKind) {
            Tally& t = tally[static_cast<std::size_t>(*plantedKind)];
            (caught ? t.found : t.missed) += 1;
            EXPECT_TRUE(caught) << name << ": " << CheckKindName(*plantedKind);
        }
        // Fixing everything leaves nothing to fix and keeps the writer's lines as they were.
        const std::string fixed = FixBeforeSending(text, options);
        for (const CheckFinding& f : CheckBeforeSending(fixed, options)) {
            EXPECT_FALSE(FixOf(fixed, f, options)) << name << ": fixable after the fixes, line "
                                                   << f.line << " " << CheckKindName(f.kind);
        }
        EXPECT_NE(fixed.find(kProfile.signature), std::string::npos) << name;
        const std::string attribution = SjisFromUtf8("からのメール:\r\n");
        const std::size_t attr = text.find(attribution);
        if (attr != std::string::npos) {
            const std::size_t lineStart = text.rfind("\r\n", attr) + 2;
            EXPECT_NE(fixed.find(text.substr(lineStart, attr + attribution.size() - lineStart)),
                      std::string::npos)
                << name;
        }
    };

    for (std::size_t n = 0; n < 40; ++n) {
        const Sender& s = kSenders[n % kSenders.size()];
        const std::string reply = MakeReply(s, kAnswers[n / kSenders.size()], kProfile);
        record("clean " + std::to_string(n), reply, ReceivedOf(s), std::nullopt, std::nullopt);
    }
    for (std::size_t n = 0; n < kPlants.size(); ++n) {
        const Plant& plant = kPlants[n];
        // A quotation's plant goes into the reply to the sender it quotes.
        std::size_t senderIndex = n % kSenders.size();
        if (plant.kind == CheckKind::ChangedQuotation) {
            for (std::size_t k = 0; k < kSenders.size(); ++k) {
                if (std::string_view(kSenders[k].body).find(plant.from.substr(2)) !=
                    std::string_view::npos) {
                    senderIndex = k;
                }
            }
        }
        const Sender& s = kSenders[senderIndex];
        std::string reply = MakeReply(s, kAnswers[n % kAnswers.size()], kProfile);
        const std::string from =
            SjisFromUtf8(plant.from.empty() ? kAnswers[n % kAnswers.size()].substr(
                                                  0, kAnswers[n % kAnswers.size()].find('\n'))
                                            : plant.from);
        const std::size_t at = reply.find(from + "\r\n");
        ASSERT_NE(at, std::string::npos) << n;
        reply.replace(at, from.size(), SjisFromUtf8(plant.to));
        std::size_t line = 1;
        for (std::size_t i = 0; i < at; ++i) line += reply[i] == '\n';
        record("planted " + std::to_string(n), reply, ReceivedOf(s), line, plant.kind);
    }

    std::cout << "kind         found missed false precision recall\n";
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        const Tally& t = tally[k];
        const auto ratio = [](int a, int b) { return b == 0 ? 1.0 : static_cast<double>(a) / b; };
        std::cout << CheckKindName(static_cast<CheckKind>(k)) << " " << t.found << " " << t.missed
                  << " " << t.false_ << " " << ratio(t.found, t.found + t.false_) << " "
                  << ratio(t.found, t.found + t.missed) << "\n";
    }
}

}  // namespace
}  // namespace tabiro
