#include "commands/byte_encodings.h"

#include <gtest/gtest.h>

#include <random>

namespace tabiro {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardWay) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABC", "QUJD"},
        {"A", "QQ=="},
        {"@", "QA=="},
        {"AB", "QUI="},
        {"", ""},
        {"a\r\nb", "YQ0KYg=="},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    EXPECT_EQ(Base64Encode(std::string(300, 'x')).find('\n'), std::string::npos);
}

TEST(Base64, DecodesWrappedAndShortInputSafely) {
    EXPECT_EQ(Base64Decode("QUJD\r\nQUJD\r\n"), "ABCABC");
    EXPECT_EQ(Base64Decode(" Q U J D "), "ABC");
    EXPECT_EQ(Base64Decode("QUI"), "AB");
    EXPECT_EQ(Base64Decode("QQ"), "A");
    EXPECT_EQ(Base64Decode("Q"), "");
    EXPECT_EQ(Base64Decode("QQ==QUI="), "AAB");
    EXPECT_EQ(Base64Decode("!!!"), "");
    EXPECT_EQ(Base64Decode("AEE="), std::string("\0A", 2));
}

TEST(Base64, RoundTripsRandomBytes) {
    std::mt19937 random(64);
    for (int n = 0; n < 500; ++n) {
        std::string bytes(random() % 100, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        ASSERT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    }
}

TEST(GuessJapaneseEncoding, DecidesOnTheFirstTellingByte) {
    const std::pair<std::string, JapaneseEncoding> cases[] = {
        {"plain ascii", JapaneseEncoding::Undecided},
        {"\x1B$B", JapaneseEncoding::Jis},
        {"a\x82\xA0", JapaneseEncoding::ShiftJis},
        {"\xA4\xA2", JapaneseEncoding::EucJp},
        {"\xE3\x81\x82", JapaneseEncoding::Utf8},
        {"\xB1", JapaneseEncoding::EucJp},  // a half-width katakana first
        {"\xE0\x40", JapaneseEncoding::ShiftJis},
        {"\xF0", JapaneseEncoding::ShiftJis},  // the end counts as 0
        {"\xFE\xFE"
         "A",
         JapaneseEncoding::ShiftJis},  // 0xFE before 0xFE is passed over
    };
    for (const auto& [bytes, guess] : cases) EXPECT_EQ(GuessJapaneseEncoding(bytes), guess);
}

TEST(EucJp, ConvertsBothWays) {
    EXPECT_EQ(SjisToEucJp("a\x82\xA0"), "a\xA4\xA2");
    EXPECT_EQ(EucJpToSjis("a\xA4\xA2"), "a\x82\xA0");
    EXPECT_EQ(SjisToEucJp("\xB1"), "\x8E\xB1");
    EXPECT_EQ(EucJpToSjis("\x8E\xB1"), "\xB1");
    EXPECT_EQ(SjisToEucJp("ab\x1A"
                          "cd"),
              "ab");
    EXPECT_EQ(EucJpToSjis("ab\x1A"
                          "cd"),
              "ab");
    EXPECT_EQ(EucJpToSjis("\x8E\x1A"
                          "cd"),
              "");
    EXPECT_EQ(SjisToEucJp("a\x82"), "a\x82");  // a lone last lead byte is copied
    EXPECT_EQ(EucJpToSjis("a\xA4"), "a\xA4");
    // Every JIS X 0208 code pair comes back.
    for (int row = 0xA1; row <= 0xFE; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const std::string euc{static_cast<char>(row), static_cast<char>(cell)};
            ASSERT_EQ(SjisToEucJp(EucJpToSjis(euc)), euc) << row << " " << cell;
        }
    }
}

}  // namespace
}  // namespace tabiro
