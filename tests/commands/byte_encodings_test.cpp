/*
 * Tests the byte-level converters. Base64 is checked on fixed pairs, on wrapped, spaced, short and
 * broken input, and on random bytes. The guess among JIS, Shift_JIS, EUC-JP and UTF-8 is checked
 * from the first byte that tells them apart. The check that refuses an EUC-JP conversion when the
 * input looks like another encoding is checked too, as is Shift_JIS to EUC-JP conversion in both
 * directions.
 */
#include "commands/byte_encodings.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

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
    // Each pair is checked in both directions: one byte ends in ==, two bytes in one =, and three
    // bytes need no padding.
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    // Encoding never wraps: 300 bytes give 400 characters with no line break.
    EXPECT_EQ(Base64Encode(std::string(300, 'x')).find('\n'), std::string::npos);
}

// Decoding skips CR, LF and spaces and reads missing padding as if present. A trailing single
// character carries only 6 bits, so "Q" gives nothing while "QQ" gives "A".
TEST(Base64, DecodesWrappedAndShortInputSafely) {
    EXPECT_EQ(Base64Decode("QUJD\r\nQUJD\r\n"), "ABCABC");
    EXPECT_EQ(Base64Decode(" Q U J D "), "ABC");
    EXPECT_EQ(Base64Decode("QUI"), "AB");
    EXPECT_EQ(Base64Decode("QQ"), "A");
    EXPECT_EQ(Base64Decode("Q"), "");
    // Padding inside the text does not stop decoding; the groups after it are read as well.
    EXPECT_EQ(Base64Decode("QQ==QUI="), "AAB");
    EXPECT_EQ(Base64Decode("!!!"), "");
    EXPECT_EQ(Base64Decode("AEE="), std::string("\0A", 2));
}

TEST(Base64, RoundTripsRandomBytes) {
    // The fixed seed repeats the same 500 inputs, of lengths 0 to 99, on every run.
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

// The window and the filter refuse alike; a UTF-8 guess refuses only a line that is UTF-8 on,
// since an EUC-JP kanji pair such as 0xC3 0xA1 reads as one UTF-8 character.
TEST(CheckEucJpConversion, RefusesWhatTheGuessSaysIsAnotherEncoding) {
    using enum EucJpConversion;
    const std::tuple<EucJpConversion, std::string, EucJpVerdict> cases[] = {
        {ToEucJp, "ascii", EucJpVerdict::Undecided},
        {FromEucJp, "ascii", EucJpVerdict::Undecided},
        {ToEucJp, "a\x82\xA0", EucJpVerdict::Runs},
        {ToEucJp, "a\xA4\xA2", EucJpVerdict::AlreadyEucJp},
        {ToEucJp, "\xE3\x81\x82", EucJpVerdict::Runs},
        {FromEucJp, "a\xA4\xA2", EucJpVerdict::Runs},
        {FromEucJp, "a\x82\xA0", EucJpVerdict::AlreadyShiftJis},
        {FromEucJp, "a \xE3\x81\x82\xE3\x81\x84\r\n\xA4\xA2", EucJpVerdict::Utf8},
        {FromEucJp, "\xC3\xA1\xA4\xA2\n", EucJpVerdict::Runs},  // EUC-JP kanji, kana
        {FromEucJp, "\xC3\xA1\xC3", EucJpVerdict::Runs},        // a UTF-8 pair cut short
        {FromEucJp, "\xC3\xA1", EucJpVerdict::Utf8},
        {FromEucJp, "\x1B$B$\"", EucJpVerdict::Runs},
    };
    // A UTF-8 verdict needs the line to be well-formed UTF-8 throughout. C3 A1 alone is one UTF-8
    // character, but C3 A1 followed by A4 A2, or by a cut-short C3, is not, so the conversion
    // runs.
    for (const auto& [conversion, bytes, verdict] : cases) {
        EXPECT_EQ(CheckEucJpConversion(conversion, bytes), verdict) << bytes;
    }
}

TEST(EucJp, ConvertsBothWays) {
    EXPECT_EQ(SjisToEucJp("a\x82\xA0"), "a\xA4\xA2");
    EXPECT_EQ(EucJpToSjis("a\xA4\xA2"), "a\x82\xA0");
    // A half-width katakana byte gains the 0x8E prefix in EUC-JP and loses it on the way back.
    EXPECT_EQ(SjisToEucJp("\xB1"), "\x8E\xB1");
    EXPECT_EQ(EucJpToSjis("\x8E\xB1"), "\xB1");
    // A 0x1A byte ends conversion in both directions, and nothing after it is written, even right
    // after the 0x8E prefix.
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
        // The round trip starts from EUC-JP, so all 94 by 94 row and cell pairs from 0xA1 to 0xFE,
        // 8836 in all, pass through Shift_JIS and back.
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const std::string euc{static_cast<char>(row), static_cast<char>(cell)};
            ASSERT_EQ(SjisToEucJp(EucJpToSjis(euc)), euc) << row << " " << cell;
        }
    }
}

}  // namespace
}  // namespace tabiro
