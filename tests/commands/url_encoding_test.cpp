/*
 * Checks that UrlEncode and UrlDecode turn bytes into form-style escapes and back, that decoding
 * tolerates malformed escapes, and that EncodeTagLinks escapes only the double-quoted href and src
 * values of tags that begin with http.
 */
#include "commands/url_encoding.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

// Converts a readable UTF-8 literal into the Shift_JIS bytes that the encoders work on.
std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

TEST(UrlEncode, EncodesByTheByteRules) {
    // Each pair is checked in both directions, so every expected escape must also decode to
    // exactly the original bytes. Each byte is judged on its own, so in "\x83\x41" the second byte
    // stays the letter A. Escapes use upper-case hex.
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a+b"},
        {"\r\n", "%0D%0A"},
        {"+/~", "%2B%2F%7E"},
        {"?&=%", "%3F%26%3D%25"},
        {"*-.@_09AZaz", "*-.@_09AZaz"},
        {"\xB1", "%B1"},
        {"\x82\xA0", "%82%A0"},
        {"\x83\x41", "%83A"},
        {"\xF0\x40", "%F0@"},  // no double-byte character for the encoder
        {"\x82", "%82"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(UrlEncode(text), encoded) << encoded;
        EXPECT_EQ(UrlDecode(encoded), text) << encoded;
    }
}

// Hex digits are read in either case, and a '+' decodes to a space while %2B decodes to a plus. A
// '%' without two hex digits after it is copied as is, and decoding resumes after it, so %zz%41
// becomes %zzA. %00 gives a real NUL byte, which makes a three-byte result.
TEST(UrlDecode, ReadsBothCasesAndKeepsStrayPercents) {
    EXPECT_EQ(UrlDecode("%e3%E3"), "\xE3\xE3");
    EXPECT_EQ(UrlDecode("plain text"), "plain text");
    EXPECT_EQ(UrlDecode("%2B+"), "+ ");
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("%4"), "%4");
    EXPECT_EQ(UrlDecode("%zz%41"), "%zzA");
    EXPECT_EQ(UrlDecode("a%00b"), std::string("a\0b", 3));
}

TEST(EncodeTagLinks, EncodesOnlyQuotedLinkValues) {
    // Text outside a link stays in its own bytes. Inside an http link, ':', '/' and '.' are kept,
    // a space becomes '+', and an existing %41 is not escaped again. Single-quoted, unterminated
    // and relative values are left alone, and a stray '>' before the tag does not stop the match.
    const std::pair<std::string, std::string> cases[] = {
        {Sjis("前 <a class=\"x\" href=\"http://x.jp/日本 語\">日本</a> 後"),
         "\x91\x4F <a class=\"x\" href=\"http://x.jp/%93%FA%96%7B+%8C%EA\">\x93\xFA\x96\x7B</a> "
         "\x8C\xE3"},
        {Sjis("<img src=\"http://x.jp/画.png\">"), "<img src=\"http://x.jp/%89%E6.png\">"},
        {Sjis("<img src=\"画.png\">"), Sjis("<img src=\"画.png\">")},
        {"<a href=\"http://x.jp/%41\">", "<a href=\"http://x.jp/%41\">"},
        {Sjis("<a href='日本'>"), Sjis("<a href='日本'>")},
        {Sjis("<a href=\"日本>"), Sjis("<a href=\"日本>")},
        {Sjis("<img http>"), Sjis("<img http>")},
        {Sjis("a > b <a href=\"日\""), "a > b <a href=\"%93%FA\""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(EncodeTagLinks(text), expected) << text;
}

}  // namespace
}  // namespace tabiro
