#include "commands/masking.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "text/cp932.h"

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
