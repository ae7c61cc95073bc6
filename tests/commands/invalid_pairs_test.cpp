// The character walk at bytes that look like the start of a double-byte character but are not
// one: a lead byte before 0x7F, before a byte below 0x40, and at the end of the text. Each byte
// is then a character of its own, and the character after them is read whole.
#include <gtest/gtest.h>

#include "commands/counting.h"
#include "commands/halfwidth.h"
#include "commands/masking.h"

namespace tabiro {
namespace {

struct InvalidPair {
    const char* name;
    std::string bytes;  // the invalid pair, or the lone lead byte
    std::size_t characters;
};

const InvalidPair kInvalidPairs[] = {
    {"a lead byte before 0x7F", "\x82\x7F", 2},
    {"a lead byte before a byte below 0x40", "\x82\x3F", 2},
    {"a lead byte before a control byte", "\x82\x09", 2},
};

TEST(InvalidPairs, CountAsTwoCharacters) {
    for (const InvalidPair& pair : kInvalidPairs) {
        // The pair, then "Ａ" read whole.
        EXPECT_EQ(CharCountCaption(pair.bytes + "\x82\x60", false),
                  std::to_string(pair.characters + 1) + " \x95\xB6\x8E\x9A")
            << pair.name;
    }
    EXPECT_EQ(CharCountCaption("ab\x82", false), "3 \x95\xB6\x8E\x9A");  // a lead byte at the end
}

TEST(InvalidPairs, HalfWidthKeepsThemAndConvertsWhatFollows) {
    for (const InvalidPair& pair : kInvalidPairs) {
        EXPECT_EQ(ToHalfWidth(pair.bytes + "\x82\x60"), pair.bytes + "A") << pair.name;
    }
    EXPECT_EQ(ToHalfWidth("\x82\x60\x82"), "A\x82");
}

TEST(InvalidPairs, MaskingCountsEachByteAsAPosition) {
    for (const InvalidPair& pair : kInvalidPairs) {
        // Positions: the two bytes 1 and 2, "a" 3 (kept), "b" 4, "@", "x" 6 (kept).
        EXPECT_EQ(MaskedAddress(pair.bytes + "ab@x.jp"), "**a*@x.jp") << pair.name;
        // Positions: the two bytes 1 and 2, then the digits from 3: every fourth stays.
        EXPECT_EQ(MaskedNumber(pair.bytes + "0312345678"), "***3***4***8") << pair.name;
    }
    // A lead byte at the end ends a number and stays in an address's tail.
    EXPECT_EQ(MaskPersonalData("tel 0312345678\x82"), "tel ***2***6**\x82");
    EXPECT_EQ(MaskPersonalData("ab@x.jp\x82"), "**@*.jp\x82");
}

}  // namespace
}  // namespace tabiro
