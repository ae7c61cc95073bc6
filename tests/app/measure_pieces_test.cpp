// The styles that cut a long line of the text area into short pieces for its measuring cache.
#include "app/measure_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "random_base64.h"

namespace tabiro {
namespace {

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

TEST(PieceStyles, CutsEveryLineIntoShortRunsAtCharacterStarts) {
    std::string japanese;
    while (japanese.size() < 5000) japanese += "お世話になっております。😀株式会社テスト";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Base64", RandomBase64(5000, 1)},
        {"Japanese with characters beyond the BMP", japanese},
        {"one character again and again", std::string(5000, 'a')},
        {"lines", "short\r\n" + RandomBase64(300, 2) + "\r\n\r\n" + japanese.substr(0, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string styles = PieceStyles(c.text);
        ASSERT_EQ(styles.size(), c.text.size());
        std::size_t runStart = 0;
        for (std::size_t i = 1; i <= c.text.size(); ++i) {
            const bool lineStarts = i < c.text.size() && c.text[i - 1] == '\n';
            if (i < c.text.size() && styles[i] == styles[i - 1] && !lineStarts) continue;
            // A run ends here: short enough for the cache, never inside a character.
            EXPECT_LE(i - runStart, kLongestPiece) << "run at " << runStart;
            if (i < c.text.size()) {
                EXPECT_TRUE(StartsCharacter(c.text[i])) << i;
            }
            if (lineStarts) {
                EXPECT_EQ(styles[i], 0) << "line at " << i;
            }
            runStart = i;
        }
        for (const char style : styles) EXPECT_LT(style, 3);
    }
}

// After an edit the runs and their styles are the same as before a little way on, so the
// measuring cache finds the rest of the line.
TEST(PieceStyles, AnEditChangesTheStylesNearItOnly) {
    const std::string line = RandomBase64(200'000, 3);
    const std::string before = PieceStyles(line);
    for (const std::size_t at : {0UL, 7UL, 100'000UL, 199'990UL}) {
        for (const bool inserts : {true, false}) {
            SCOPED_TRACE(std::to_string(at) + (inserts ? " inserted" : " deleted"));
            std::string edited = line;
            if (inserts) {
                edited.insert(at, "Q");
            } else {
                edited.erase(at, 1);
            }
            const std::string after = PieceStyles(edited);
            // From 300 bytes after the edit on, every style is the old one, shifted.
            const std::size_t from = std::min(at + 300, line.size() - 1);
            std::size_t differ = 0;
            for (std::size_t i = from; i + 1 < line.size(); ++i) {
                differ += before[i] != after[inserts ? i + 1 : i - 1];
            }
            EXPECT_EQ(differ, 0u);
            // And before the edit nothing changed.
            EXPECT_EQ(after.substr(0, at > 30 ? at - 30 : 0),
                      before.substr(0, at > 30 ? at - 30 : 0));
        }
    }
}

TEST(HasPiecedLine, FindsALineOfAHundredThousandBytes) {
    const std::string longLine(kPiecedLineBytes, 'x');
    EXPECT_TRUE(HasPiecedLine(longLine));
    EXPECT_TRUE(HasPiecedLine("a\r\nb\r\n" + longLine + "\r\nc"));
    EXPECT_FALSE(HasPiecedLine(longLine.substr(1)));
    EXPECT_FALSE(HasPiecedLine(longLine.substr(1) + "\n" + longLine.substr(1)));
    EXPECT_FALSE(HasPiecedLine(""));
}

}  // namespace
}  // namespace tabiro
