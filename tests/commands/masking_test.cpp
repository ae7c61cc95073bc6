#include "commands/masking.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <random>
#include <unordered_set>
#include <vector>

#include "text/cp932.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

TEST(MaskPersonalData, MasksAddressesAndNumbers) {
    const std::pair<std::string, std::string> cases[] = {
        {"nothing to hide\r\n", "nothing to hide\r\n"},
        {"abcd@example.com", "**c*@e**m**e.com"},  // the 6th, 9th and 12th stay
        {"to abcd@example.com, cc abcd@example.com", "to **c*@e**m**e.com, cc **c*@e**m**e.com"},
        {"<ab@x.jp> mail:ab@x.jp", "<**@*.jp> mail:**@*.jp"},
        {"tel 03-1234-5678", "tel **-1***-***8"},
        {"id 123456789 end", "id 123456789 end"},
        {"id 123456789-", "id ***4***8*-"},
        {Sjis("番号１２３４５"), Sjis("番号***") + "\x82\x53*"},
        {Sjis("区切り－－－－－"), Sjis("区切り－－－－－")},
        {"0312345678\r\nprice 500", "***2***6**\r\nprice 500"},
        {Sjis("ab＠x.jp"), Sjis("**＠*.jp")},
        {"user@localhost", "**e*@l**a**o**"},  // no dot: no tail
        {Sjis("日本語abc@x.jp"), Sjis("**語**c@*.jp")},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(MaskPersonalData(text), masked) << text;
}

TEST(MaskPersonalData, MasksNumbersThatFollowAnAddress) {
    const std::pair<std::string, std::string> cases[] = {
        {"taro@example.jp。電話09012345678", "**r*@e**m**e.jp。電話***1***5***"},
        {"連絡先：taro@example.jp　電話：090-1234-5678",
         "**先**a**@**a**l*.jp　電話：***-***4-**7*"},
        {".@2631002827", ".@***1***8**"},  // all of the address is its tail
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(MaskPersonalData(Sjis(text)), Sjis(masked)) << text;
        EXPECT_EQ(MaskPersonalData(Sjis(text)), MaskItemByItem(Sjis(text))) << text;
    }
}

// Texts built from pieces that make addresses, numbers, items inside items and items that
// reach into each other, compared with the item-by-item replacement.
TEST(MaskPersonalData, AgreesWithReplacingItemByItem) {
    const std::vector<std::string> pieces = {"taro",
                                             "@",
                                             Sjis("＠"),
                                             "example",
                                             ".jp",
                                             ".",
                                             "0901234",
                                             "5678",
                                             "03-",
                                             "-",
                                             Sjis("０１２３４"),
                                             Sjis("－"),
                                             Sjis("。"),
                                             Sjis("電話"),
                                             Sjis("　"),
                                             " ",
                                             ":",
                                             "<",
                                             ">",
                                             "\r\n",
                                             "\r",
                                             "\n",
                                             "*",
                                             "9",
                                             "1",
                                             "a",
                                             "\x81",
                                             "\x82",
                                             "\x7F",
                                             "\x41",
                                             "x@y"};
    std::mt19937 random(12);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 24);
        for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
        ASSERT_EQ(MaskPersonalData(text), MaskItemByItem(text)) << "round " << round;
    }
}

// Masking takes time in proportion to the text however long its lines are: a text whose lines
// end in LF alone (one line to the masking) or a line of items separated by spaces takes about
// what the same text with CR LF takes, and gives what replacing item by item gives.
TEST(MaskPersonalData, TakesLinearTimeOnLongLines) {
    // Items a few hundred bytes apart, as in mail: each turn over a whole line costs its length.
    std::string filler;
    while (filler.size() < 400) filler += Sjis("いつもお世話になっております。 ");
    const auto textOf = [&](std::string_view lineEnd, std::size_t size) {
        std::string text;
        for (int n = 0; text.size() < size; ++n) {
            const std::string id = std::to_string(100000 + n);
            text += Sjis("連絡先 user") + id + "@example" + id + ".jp " + Sjis("電話：03-") +
                    id.substr(2) + "-" + id.substr(0, 4) + " " + filler + std::string(lineEnd);
        }
        return text;
    };
    const auto seconds = [](const std::string& text) {
        const auto start = std::chrono::steady_clock::now();
        const std::string masked = MaskPersonalData(text);
        EXPECT_NE(masked, text);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    constexpr std::size_t kSize = 1 << 20;
    const double crLf = seconds(textOf("\r\n", kSize));
    for (std::string_view lineEnd : {"\n", " "}) {
        EXPECT_LT(seconds(textOf(lineEnd, kSize)), 4 * crLf + 1.0) << int(lineEnd[0]);
        const std::string small = textOf(lineEnd, 4000);
        EXPECT_EQ(MaskPersonalData(small), MaskItemByItem(small)) << int(lineEnd[0]);
    }
}

// A list of addresses that differ only in the middle must not fall into a few buckets (80,000
// of them took a minute when only their ends were hashed).
TEST(MaskItemHash, TellsItemsApartByTheirMiddle) {
    std::unordered_set<std::size_t> hashes;
    for (int n = 0; n < 10000; ++n) {
        hashes.insert(MaskItemHash{}("sales-team-" + std::to_string(10000 + n) +
                                     "-tokyo-office@example.co.jp"));
    }
    EXPECT_GT(hashes.size(), 9990u);
}

// A "Cc:" list written with "、" has no stop between its addresses: each address runs to the
// line's end. Listed as copies they took memory in the square of the list (874 MB for 4,000);
// as views of the text they take none, and still list what the collection lists.
TEST(MailAddressViews, ViewTheTextWhereTheAddressesStandInIt) {
    std::string line = "Cc: ";
    for (int n = 0; n < 300; ++n) line += "user" + std::to_string(n) + "@example.jp" + Sjis("、");
    // The second address of "a@b、c@d" keeps the "a" before the first: not bytes of the text.
    for (const std::string& text :
         {line + "\r\n", "a@b" + Sjis("、") + "c@d\r\nx e@f" + Sjis("、") + "g@h i@j"}) {
        std::deque<std::string> made;
        const std::vector<std::string_view> views = MailAddressViews(text, made);
        std::string list;
        std::size_t outside = 0;
        for (std::string_view view : views) {
            list.append(view).append(";");
            if (view.data() < text.data() || view.data() >= text.data() + text.size()) ++outside;
        }
        EXPECT_EQ(list, CollectMailAddresses(text));
        EXPECT_EQ(outside, made.size());
    }
    std::deque<std::string> made;
    EXPECT_EQ(MailAddressViews(line, made).size(), 300u);
    EXPECT_TRUE(made.empty());  // every address is bytes of the text
}

// The collection's rule as it reads: around the line's first at sign up to the stop characters,
// the address taken out of the line (what reached the line's start or end stays), again.
std::string AddressesTakenOneByOne(std::string_view text) {
    const auto isStop = [](char c) {
        return std::string_view(" \"<>=,:;()?\t").find(c) != std::string_view::npos;
    };
    std::string list;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string line(CutToken("\r\n", rest));
        while (true) {
            const std::size_t half = SjisPos(line, "@");
            const std::size_t full = SjisPos(line, "\x81\x97");
            if (half == 0 && full == 0) break;
            const bool isHalf = full == 0 || (half != 0 && half < full);
            const std::size_t at = (isHalf ? half : full) - 1;
            const std::size_t size = isHalf ? 1 : 2;
            std::string before = line.substr(0, at);
            std::string after = line.substr(at + size);
            std::size_t localStart = before.size();
            while (localStart > 0 && !isStop(before[localStart - 1])) --localStart;
            std::size_t domainEnd = 0;
            while (domainEnd < after.size() && !isStop(after[domainEnd])) ++domainEnd;
            list += before.substr(localStart) + line.substr(at, size) + after.substr(0, domainEnd);
            list += ";";
            if (localStart > 0) before.resize(localStart);
            if (domainEnd < after.size()) after.erase(0, domainEnd);
            line = before + after;
        }
    }
    return list;
}

TEST(Collectors, TakeAddressesAsTheRuleReads) {
    const std::vector<std::string> pieces = {"a", "@", "\x81\x97", "\x81", "\x82", "\x97", " ",
                                             ":", "<", ".jp",      "\r\n", "\r",   "\n",   "x@y"};
    std::mt19937 random(25);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 16);
        for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
        ASSERT_EQ(CollectMailAddresses(text), AddressesTakenOneByOne(text)) << "round " << round;
    }
}

TEST(Collectors, ListItemsInTextOrder) {
    EXPECT_EQ(CollectMailAddresses("a@x.jp b@y.jp"), "a@x.jp;b@y.jp;");
    EXPECT_EQ(CollectMailAddresses("no at sign"), "");
    EXPECT_EQ(CollectPhoneNumbers("03-1234-5678 and 090-1111-2222\r\n1234567890"),
              "03-1234-5678;090-1111-2222;1234567890;");
}

TEST(Maskers, ReplaceEveryOccurrence) {
    EXPECT_EQ(MaskMailAddress("x ab@c.jp y ab@c.jp", "ab@c.jp"), "x **@*.jp y **@*.jp");
    EXPECT_EQ(MaskPhoneNumber("1234567890, 1234567890", "1234567890"), "***4***8**, ***4***8**");
}

}  // namespace
}  // namespace tabiro
