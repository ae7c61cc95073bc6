#include "text/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "text/sjis.h"
#include "text/utf8.h"

namespace tabiro::cp932 {
namespace {

std::string RoundTrip(std::string_view bytes, LineBreaks breaks = LineBreaks::TextArea) {
    Encoded encoded = Encode(Decode(bytes, breaks), breaks);
    EXPECT_FALSE(encoded.error.has_value());
    return encoded.bytes;
}

TEST(Cp932Codec, EverySingleByteAndEveryTwoByteCodeComesBack) {
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        ASSERT_EQ(RoundTrip(one), one) << "byte " << b;
        ASSERT_EQ(RoundTrip(one, LineBreaks::AsIs), one) << "byte " << b;
    }
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            std::string two{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(RoundTrip(two), two) << lead << " " << trail;
        }
    }
}

TEST(Cp932Codec, RandomByteStringsComeBack) {
    std::mt19937 random(932);
    for (int n = 0; n < 2000; ++n) {
        std::string bytes(random() % 64, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        ASSERT_EQ(RoundTrip(bytes), bytes);
    }
}

// The text area keeps UTF-8 with CR LF: the same characters as the UTF-16 form, and the same
// bytes back, for every one- and two-byte string and for random ones.
TEST(Cp932Codec, TheUtf8FormHoldsTheSameCharactersAndComesBack) {
    const auto utf8Form = [](std::string_view bytes) {
        std::string expected;
        for (char16_t u : Decode(bytes)) {
            if (u == u'\n') {
                expected += "\r\n";
            } else {
                expected += utf8::FromUtf16(std::u16string(1, u));
            }
        }
        return expected;
    };
    const auto check = [&](std::string_view bytes) {
        const std::string text = DecodeToUtf8(bytes);
        ASSERT_EQ(text, utf8Form(bytes));
        const Encoded back = EncodeFromUtf8(text);
        ASSERT_FALSE(back.error.has_value());
        ASSERT_EQ(back.bytes, bytes);
    };
    for (int lead = 0; lead < 256; ++lead) {
        check(std::string(1, static_cast<char>(lead)));
        for (int trail = 0; trail < 256; ++trail) {
            check(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    std::mt19937 random(65001);
    for (int n = 0; n < 2000; ++n) {
        std::string bytes(random() % 64, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        check(bytes);
    }
}

TEST(Cp932Codec, TheUtf8FormTakesForeignCharactersAndNamesWhereNoneFit) {
    ForeignChars table;
    const Encoded mail = EncodeFromUtf8("a\r\n\xF0\x9F\x98\x80 \xE6\x9C\xAC", &table);
    ASSERT_FALSE(mail.error.has_value());
    const auto code = table.FindCode(0x1F600);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(mail.bytes, std::string("a\r\n") + static_cast<char>(*code >> 8) +
                              static_cast<char>(*code & 0xFF) + " \x96\x7B");
    EXPECT_EQ(DecodeToUtf8(mail.bytes, &table), "a\r\n\xF0\x9F\x98\x80 \xE6\x9C\xAC");
    // Without a table the character has no code: its line and column are told.
    const Encoded refused = EncodeFromUtf8("ab\r\n\xE6\x9C\xAC\xF0\x9F\x98\x80");
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->codePoint, 0x1F600u);
    EXPECT_EQ(refused.error->line, 2u);
    EXPECT_EQ(refused.error->column, 2u);
    EXPECT_TRUE(refused.bytes.empty());
}

// A character beyond the BMP is no line break, though its low 16 bits may be one's code.
TEST(Cp932Codec, TheUtf8FormTakesCharactersWhoseLowBitsNameALineBreak) {
    const std::pair<char32_t, const char*> cases[] = {{0x2000A, "\U0002000A"},
                                                      {0x22028, "\U00022028"},
                                                      {0x22029, "\U00022029"},
                                                      {0x1000D, "\U0001000D"}};
    for (const auto& [c, character] : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const std::string text = std::string("a") + character + "b";
        ForeignChars table;
        const Encoded encoded = EncodeFromUtf8(text, &table);
        ASSERT_FALSE(encoded.error.has_value());
        EXPECT_TRUE(table.FindCode(c).has_value());
        EXPECT_EQ(encoded.bytes.find('\n'), std::string::npos);
        EXPECT_EQ(DecodeToUtf8(encoded.bytes, &table), text);
    }
}

TEST(Cp932Codec, ShowsWhatHasNoCharacterAsVisibleStandIns) {
    EXPECT_EQ(Decode("a\r\nb"), u"a\nb");
    EXPECT_EQ(Decode(std::string_view("\0", 1)), u"\u2400");
    EXPECT_EQ(Decode("\r"), u"\u240D");
    EXPECT_EQ(Decode("\n"), u"\u240A");
    EXPECT_EQ(Decode("\x7F"), u"\u2421");
    EXPECT_EQ(Decode("\t"), u"\t");
    EXPECT_EQ(Decode("\x80\xA0\xFF"), u"\uF780\uF7A0\uF7FF");
    EXPECT_EQ(Decode("\x82\xA0\xB1"), u"\u3042\uFF71");
    EXPECT_EQ(Decode("\x82"), u"\uF782");  // a lead byte at the end
    // ≒ has the preferred code 0x81 0xE0; its NEC row duplicate gets a stand-in of its own.
    EXPECT_EQ(Decode("\x81\xE0"), u"\u2252");
    const std::u16string duplicate = Decode("\x87\x90");
    ASSERT_EQ(duplicate.size(), 1u);
    EXPECT_GE(duplicate[0], 0xF000);
    EXPECT_LT(duplicate[0], 0xF700);
}

TEST(Cp932Codec, TakesTheUsualVariantsAndRefusesTheRest) {
    EXPECT_EQ(Encode(u"\u301C").bytes, "\x81\x60");  // wave dash
    EXPECT_EQ(Encode(u"\uFF5E").bytes, "\x81\x60");  // full-width tilde
    EXPECT_EQ(Encode(u"\u2212").bytes, "\x81\x7C");  // minus sign
    EXPECT_EQ(Encode(u"a\nb").bytes, "a\r\nb");
    EXPECT_EQ(Encode(u"a\u2029b").bytes, "a\r\nb");

    Encoded emoji = Encode(u"ab\nc\U0001F600d");
    ASSERT_TRUE(emoji.error.has_value());
    EXPECT_EQ(emoji.error->codePoint, U'\U0001F600');
    EXPECT_EQ(emoji.error->line, 2u);
    EXPECT_EQ(emoji.error->column, 2u);
    EXPECT_TRUE(emoji.bytes.empty());
    EXPECT_EQ(DescribeForMessage(U'\U0001F600'), "「\xF0\x9F\x98\x80」(U+1F600)");
}

// A character the code page holds only under another's code (a variant) keeps its code point
// through a table, and takes the code page's form where Japanese bytes are written.
TEST(Cp932Codec, VariantsComeBackThroughATableAndFoldWhereBytesAreWritten) {
    const std::vector<char16_t>& variants = VariantCharacters();
    for (const char16_t expected :
         {u'\u301C', u'\u2014', u'\u00A3', u'\u00A5', u'\u2212', u'\u2016', u'\u00AC', u'\u00A2'}) {
        EXPECT_NE(std::find(variants.begin(), variants.end(), expected), variants.end())
            << std::hex << static_cast<unsigned>(expected);
    }
    for (const char16_t v : variants) {
        SCOPED_TRACE(static_cast<unsigned>(v));
        const std::u16string text = u"a" + std::u16string(1, v) + u"\u3042\n";
        const Encoded folded = Encode(text);  // no table: the code page's form
        ASSERT_FALSE(folded.error);
        EXPECT_NE(Decode(folded.bytes), text);

        ForeignChars table;
        const Encoded kept = Encode(text, LineBreaks::TextArea, &table);
        ASSERT_FALSE(kept.error);
        EXPECT_EQ(Decode(kept.bytes, LineBreaks::TextArea, &table), text);
        EXPECT_EQ(DecodeToUtf8(kept.bytes, &table), utf8::FromUtf16(text.substr(0, 3)) + "\r\n");
        EXPECT_EQ(EncodeFromUtf8(utf8::FromUtf16(text.substr(0, 3)) + "\r\n", &table).bytes,
                  kept.bytes);
        // The code the table gave is two bytes, even for one the code page writes in one.
        EXPECT_EQ(ByteOffsetOfUnit(text, 2), 3u);
        EXPECT_EQ(kept.bytes.size(), 7u);
        EXPECT_EQ(FoldVariants(kept.bytes, table), folded.bytes);

        ForeignChars writing;
        EXPECT_EQ(Encode(text, LineBreaks::TextArea, &writing, Variants::Folded).bytes,
                  folded.bytes);
        EXPECT_TRUE(writing.empty());
    }
    // The code page's own forms stay its own codes, and are not variants.
    ForeignChars table;
    EXPECT_EQ(Encode(u"\uFF5E\\", LineBreaks::TextArea, &table).bytes, "\x81\x60\\");
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(IsVariant(U'\uFF5E'));
    EXPECT_FALSE(IsVariant(U'\\'));
}

// A line of a file (a setting) never holds what some reader takes as a line's end, nor a zero
// byte where the reading stops: each such character takes a code of the table and comes back;
// every other character keeps its own code.
TEST(Cp932Codec, ALineOfAFileHoldsNoLineEnd) {
    const std::u16string ends[] = {u"\r",
                                   u"\n",
                                   u"\v",
                                   u"\f",
                                   u"\u0085",
                                   u"\u2028",
                                   u"\u2029",
                                   u"\u2400",
                                   u"\u240A",
                                   u"\u240B",
                                   u"\u240C",
                                   u"\u240D",
                                   std::u16string(1, u'\0')};
    for (const std::u16string& end : ends) {
        ForeignChars table;
        const std::u16string text = u"a" + end + u"b";
        const Encoded encoded = Encode(text, LineBreaks::OneLine, &table);
        ASSERT_FALSE(encoded.error) << static_cast<unsigned>(end[0]);
        EXPECT_EQ(encoded.bytes.size(), 4u) << static_cast<unsigned>(end[0]);
        EXPECT_EQ(encoded.bytes.find_first_of(std::string("\r\n\v\f\0", 5)), std::string::npos)
            << static_cast<unsigned>(end[0]);
        EXPECT_EQ(table.size(), 1u) << static_cast<unsigned>(end[0]);
        EXPECT_EQ(Decode(encoded.bytes, LineBreaks::OneLine, &table), text)
            << static_cast<unsigned>(end[0]);
    }
    for (const std::u16string kept : {u"\t", u"\u2409", u"\u240E", u"\u2401", u"x"}) {
        ForeignChars table;
        const Encoded encoded = Encode(u"a" + kept + u"b", LineBreaks::OneLine, &table);
        EXPECT_TRUE(table.empty()) << static_cast<unsigned>(kept[0]);
        EXPECT_EQ(encoded.bytes.size(), 3u) << static_cast<unsigned>(kept[0]);
    }
}

// The character just before each run of codes the code page leaves unassigned reads as itself:
// only the unassigned codes take stand-ins.
TEST(Cp932Codec, TheLastCharacterBeforeEachGapIsItself) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"\x81\xAC", u"〓"}, {"\x81\xF7", u"¶"},  {"\x82\x58", u"９"}, {"\x82\xF1", u"ん"},
        {"\x83\x96", u"ヶ"}, {"\x84\xBE", u"╂"},  {"\x87\x9C", u"∪"},  {"\x98\x72", u"腕"},
        {"\xEA\xA4", u"熙"}, {"\xEE\xEC", u"黑"},
    };
    for (const auto& [bytes, character] : cases) {
        const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                     static_cast<unsigned char>(bytes[1]));
        // ∪ and 黑 here are duplicates of codes of their own: their stand-in names them.
        EXPECT_EQ(CharacterOfCode(code), character[0]) << utf8::FromUtf16(character);
        EXPECT_FALSE(IsUnassignedCode(code)) << utf8::FromUtf16(character);
    }
}

TEST(Cp932Codec, ConvertsSelectionOffsetsBothWays) {
    const std::string bytes =
        "\x82\xA0"
        "b\r\n\x80x";  // あb CR LF <0x80> x
    const std::u16string text = Decode(bytes);
    ASSERT_EQ(text, u"\u3042b\n\uF780x");
    const std::size_t expected[] = {0, 2, 3, 5, 6, 7};
    for (std::size_t unit = 0; unit <= text.size(); ++unit) {
        EXPECT_EQ(ByteOffsetOfUnit(text, unit), expected[unit]) << unit;
        EXPECT_EQ(UnitOfByteOffset(bytes, expected[unit]), unit) << unit;
    }
    EXPECT_EQ(UnitOfByteOffset(bytes, 1), 0u);  // inside あ
}

// Characters beyond the code page take user-defined codes from a table and come back through it;
// the text's own user-defined characters keep their codes unless the table gave one away first.
TEST(ForeignChars, RoundTripEveryMixture) {
    const std::u16string cases[] = {
        u"\U0001F600 and \U00020BB7\n\U0001F600",  // repeated: one code
        u"\uE000\U0001F600",                       // a user-defined character of the text
        u"\U0001F600\uE03F",
        u"\uE03F\U0001F600",
        Decode("\x85\x40") + u"\U0001F600" + Decode("\xEF\xFC"),  // empty rows' codes, read
        u"\u2400\uF780\uF000\U0001F600\u240D",                    // stand-ins beside it
        std::u16string(1, char16_t{0xD800}) + u" lone halves " + char16_t{0xDC00},
    };
    for (const std::u16string& text : cases) {
        ForeignChars table;
        const Encoded encoded = Encode(text, LineBreaks::TextArea, &table);
        ASSERT_FALSE(encoded.error.has_value());
        EXPECT_EQ(Decode(encoded.bytes, LineBreaks::TextArea, &table), text);
        // Stored and read back as the history keeps it.
        const auto parsed = ForeignChars::Parse(table.UsedIn(encoded.bytes).Serialize());
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(Decode(encoded.bytes, LineBreaks::TextArea, &*parsed), text);
        // Offsets in bytes and units agree with the byte view.
        for (std::size_t unit = 0; unit <= text.size(); ++unit) {
            if (unit > 0 && unit < text.size() && text[unit] >= 0xDC00 && text[unit] <= 0xDFFF &&
                text[unit - 1] >= 0xD800 && text[unit - 1] <= 0xDBFF) {
                continue;  // inside a character
            }
            EXPECT_EQ(UnitOfByteOffset(encoded.bytes, ByteOffsetOfUnit(text, unit), &table), unit);
        }
    }
    ForeignChars table;
    EXPECT_EQ(Encode(u"\U0001F600", LineBreaks::TextArea, &table).bytes, "\x85\x40");
    EXPECT_EQ(Encode(u"\uE03F\U0001F600", LineBreaks::TextArea, &table).bytes,
              "\xF0\x80\x85\x40");  // the text's own user-defined character keeps its code
    // ... unless the table gave that code away (a table of the user-defined area alone).
    auto old = ForeignChars::Parse("F080=1F600");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(Encode(u"\uE03F\U0001F600", LineBreaks::TextArea, &*old).bytes, "\x85\x40\xF0\x80");
    // An empty row's code that a text holds as it came (85 40, read from a file) keeps it; one
    // the table already gave to another character takes another code, as a user-defined one.
    ForeignChars kept;
    const std::u16string read = Decode("\x85\x40");
    EXPECT_EQ(Encode(read + u"\U0001F600", LineBreaks::TextArea, &kept).bytes, "\x85\x40\x85\x41");
    EXPECT_EQ(EncodeFromUtf8(utf8::FromUtf16(read) + "\U0001F600", &kept).bytes,
              "\x85\x40\x85\x41");
    ForeignChars given;
    const Encoded after = Encode(u"\U0001F600" + read, LineBreaks::TextArea, &given);
    EXPECT_EQ(after.bytes, "\x85\x40\x85\x41");
    EXPECT_EQ(Decode(after.bytes, LineBreaks::TextArea, &given), u"\U0001F600" + read);
    EXPECT_EQ(Encode(u"\uE000").bytes, "\xF0\x40");  // without a table: as ever
}

// Tables stored before the empty rows were used (user-defined codes alone) still read, and
// their bytes decode as they did.
TEST(ForeignChars, TablesWrittenBeforeStillRead) {
    const auto old = ForeignChars::Parse("F080=1F600,F0FA=20BB7");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(Decode("\xF0\x80"
                     "a\xF0\xFA",
                     LineBreaks::TextArea, &*old),
              u"\U0001F600a\U00020BB7");
    EXPECT_EQ(old->Serialize(), "F080=1F600,F0FA=20BB7");
    const auto mixed = ForeignChars::Parse("8540=AC00,F080=1F600");
    ASSERT_TRUE(mixed.has_value());
    EXPECT_EQ(Decode("\x85\x40\xF0\x80", LineBreaks::TextArea, &*mixed), u"\uAC00\U0001F600");
}

// Every code a table gives stands, for every walk of the commands, as one double-byte
// character the code page has no character at: first the empty rows, then the codes left
// unassigned in the rows the searches take as double-byte, last the user-defined codes whose
// second byte no search can match or join to the next byte. No more are given, so a search in
// a text of many such characters never finds a letter inside one.
TEST(ForeignChars, CodesAreOnesEveryWalkTakesWhole) {
    ForeignChars table;
    std::vector<std::uint16_t> codes;
    for (char32_t c = 0x3400; const auto code = table.CodeFor(c); ++c) codes.push_back(*code);
    std::size_t unassigned = 0;
    for (unsigned code = 0x8140; code <= 0xEFFC; ++code) {
        unassigned += IsUnassignedCode(static_cast<std::uint16_t>(code)) ? 1 : 0;
    }
    EXPECT_GT(unassigned, 500u);
    ASSERT_EQ(codes.size(), 940u + unassigned + 150u);
    std::string all = "A";
    for (std::size_t n = 0; n < codes.size(); ++n) {
        const std::uint16_t code = codes[n];
        const auto lead = static_cast<unsigned char>(code >> 8);
        const auto trail = static_cast<unsigned char>(code & 0xFF);
        all += std::string{static_cast<char>(lead), static_cast<char>(trail)} + "A";
        EXPECT_TRUE(IsCp932TrailByte(trail)) << std::hex << code;
        if (n < 940 + unassigned) {
            EXPECT_FALSE(CharacterOfCode(code).has_value()) << std::hex << code;
            EXPECT_TRUE(IsSearchLeadByte(lead) && IsCp932LeadByte(lead)) << std::hex << code;
            EXPECT_EQ(IsEmptyRowCode(code), n < 940) << std::hex << code;
            // Read without the table, still one character (a stand-in), never two.
            const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
            EXPECT_EQ(Decode(bytes).size(), 1u) << std::hex << code;
            EXPECT_EQ(Encode(Decode(bytes)).bytes, bytes) << std::hex << code;
        } else {
            EXPECT_TRUE(IsUserDefinedCode(code)) << std::hex << code;
            EXPECT_TRUE(trail == 0x80 || trail == 0xA0 || trail >= 0xF0) << std::hex << code;
        }
    }
    // Each search walk finds the letters between the codes, and only them.
    std::size_t found = 0;
    for (std::size_t at = SjisPos(all, "A"); at != 0; at = SjisPos(all, "A", ++found)) {
        ASSERT_EQ(all[at - 1], 'A');
    }
    EXPECT_EQ(found, codes.size() + 1);
    EXPECT_EQ(codes[0], 0x8540);
    EXPECT_EQ(table.FindIn("a\r\n\x85\x40\x85\x41\x85\x40").size(), 2u);
    EXPECT_EQ(table.FindIn("a\r\n\x85\x40")[0].line, 2u);
    EXPECT_FALSE(ForeignChars::Parse("8540=1F600,8540=1F601").has_value());
    EXPECT_FALSE(ForeignChars::Parse("8140=1F600").has_value());  // a character of its own
    EXPECT_FALSE(ForeignChars::Parse("ED40=1F600").has_value());  // an IBM extension row
    EXPECT_TRUE(ForeignChars::Parse("EF40=1F600").has_value());
}

// A table read back must give each code one character and each character one code: a
// character with two codes would be written back under either.
TEST(ForeignChars, ParseRefusesWhatNoTableCouldHaveWritten) {
    const char* const refused[] = {
        "F0FA=1F600,F0FA=1F601",  // one code, two characters
        "F0FA=1F600,F0FB=1F600",  // one character, two codes
        "8140=1F600",             // a code the code page gives a character
        "F0FA",                   // no character
        "F0FA=",                  // an empty character
        "F0FA=110000",            // beyond Unicode
    };
    for (const char* text : refused) EXPECT_FALSE(ForeignChars::Parse(text).has_value()) << text;
    EXPECT_TRUE(ForeignChars::Parse("F0FA=1F600,F0FB=1F601").has_value());
    EXPECT_TRUE(ForeignChars::Parse("").has_value());
}

// Lines end at LF (alone or after CR); a CR alone ends none, as in the line commands.
TEST(ForeignChars, FindInCountsLinesAtLineFeeds) {
    const auto table = ForeignChars::Parse("F080=1F600");
    ASSERT_TRUE(table.has_value());
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"\xF0\x80", 1},         {"a\r\n\xF0\x80", 2},  {"a\n\xF0\x80", 2}, {"a\rb\r\xF0\x80", 1},
        {"\r\r\n\n\xF0\x80", 3}, {"\x82\n\xF0\x80", 2},  // a lead byte before LF takes nothing from
                                                         // the line's end
    };
    for (const auto& [bytes, line] : cases) {
        const auto found = table->FindIn(bytes);
        ASSERT_EQ(found.size(), 1u) << bytes;
        EXPECT_EQ(found[0].line, line) << bytes;
        EXPECT_EQ(found[0].character, U'\U0001F600');
    }
}

}  // namespace
}  // namespace tabiro::cp932
