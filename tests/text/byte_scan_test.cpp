/*
 * Checks the byte-scanning helpers against plain reference walks over random text. RandomText
 * draws from a small set of bytes, so lead bytes, trail bytes, the searched pairs and CR LF often
 * sit side by side. The character-start test marks the offsets that a walk from the start lands
 * on, under both the search rule and the code page rule. It then requires the start predicates to
 * agree with those marks at every offset. The pair tests compare FindBytePair with a scan of every
 * offset, and FindBytePairCounting with a scan that counts CR LFs up to the first ":/".
 */
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

// Bytes that make the cases matter: leads, second bytes, the pairs looked for, CR LF, ASCII.
std::string RandomText(std::mt19937& random, std::size_t size) {
    static constexpr char kBytes[] = "\x82\x97\xa8\xb1\x6c\x81\xe0\xef\xf0\x40\x7f\r\na ";
    // sizeof also counts the literal's closing zero byte, so subtracting 2 makes the top index the
    // last listed byte, and a zero byte is never drawn.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 2);
    std::string text(size, ' ');
    for (char& c : text) c = kBytes[pick(random)];
    return text;
}

TEST(BeginsCharacter, AgreesWithTheWalkFromTheStartUnderBothRules) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomText(random, round % 40);
        std::vector<bool> starts(text.size() + 1, false);
        std::vector<bool> cp932Starts(text.size() + 1, false);
        // The walk steps two bytes where the search rule sees a double-byte character, so offsets
        // inside one stay false.
        for (std::size_t i = 0; i < text.size(); i += StartsSearchDoubleByte(text, i) ? 2 : 1) {
            starts[i] = true;
        }
        for (std::size_t i = 0; i < text.size(); i += Cp932CharLength(text, i)) {
            cp932Starts[i] = true;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            ASSERT_EQ(BeginsSearchCharacter(text, i), starts[i]) << round << " at " << i;
            ASSERT_EQ(BeginsCp932Character(text, i), cp932Starts[i]) << round << " at " << i;
        }
    }
}

TEST(FindBytePair, FindsAndCountsEachPlaceAcrossBlockEdges) {
    const std::array<BytePair, 3> pairs{{{'\x82', '\xa8'}, {'\x97', 'l'}, {'\r', '\n'}}};
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        const std::string text = RandomText(random, round % 70);
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            for (const BytePair& p : pairs) {
                if (text[i] == p[0] && text[i + 1] == p[1]) expected.push_back(i);
            }
        }
        std::vector<std::size_t> found;
        // Restarting at at + 1 rather than at + 2 lets overlapping matches show up, since the
        // reference takes every offset regardless of character boundaries.
        for (std::size_t at = FindBytePair(text, 0, pairs); at != std::string_view::npos;
             at = FindBytePair(text, at + 1, pairs)) {
            found.push_back(at);
        }
        ASSERT_EQ(found, expected) << round;
    }
    EXPECT_EQ(FindBytePair("", 0, pairs), std::string_view::npos);
    // The search for ":/" that counts the CR LFs on its way.
    for (int round = 0; round < 200; ++round) {
        const std::string text = RandomText(random, round % 70) + ":/" + RandomText(random, 20);
        std::size_t found = std::string_view::npos;
        std::size_t expected = 0;
        // The scan stops at the first ":/", so only the CR LFs before it are counted.
        for (std::size_t i = 0; i + 1 < text.size() && found == std::string_view::npos; ++i) {
            if (text.compare(i, 2, ":/") == 0)
                found = i;
            else if (text.compare(i, 2, "\r\n") == 0)
                ++expected;
        }
        std::size_t count = 0;
        ASSERT_EQ(FindBytePairCounting(text, 0, {':', '/'}, {'\r', '\n'}, count), found) << round;
        ASSERT_EQ(count, expected) << round;
        count = 0;  // without the pair: every CR LF to the end
        // Cut just before ":/", the text holds no pair, yet the count must still come out the
        // same.
        ASSERT_EQ(FindBytePairCounting(std::string_view(text).substr(0, found), 0, {':', '/'},
                                       {'\r', '\n'}, count),
                  std::string_view::npos);
        ASSERT_EQ(count, expected) << round;
    }
    EXPECT_EQ(FindBytePair("\x82", 0, pairs), std::string_view::npos);
    // Although the search starts at offset 5, the result is still the absolute offset 31.
    EXPECT_EQ(FindBytePair(std::string(31, 'a') + "\r\n", 5, pairs), 31u);
}

}  // namespace
}  // namespace tabiro
