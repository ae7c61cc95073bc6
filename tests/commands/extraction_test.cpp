/*
 * Tests extraction of mail addresses and URLs from Shift_JIS text. Random texts made of awkward
 * pieces, such as lone trail bytes, line-end bytes and parts of a scheme, must give the same
 * result whole as line by line. Fixed tables then pin the output: each address is followed by a
 * semicolon, and each URL sits on a line of its own.
 */
#include "commands/extraction.h"

#include <gtest/gtest.h>

#include <random>

#include "random_text.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// Only the lines holding an at sign's bytes are read; each line alone must give the same.
TEST(ExtractMailAddresses, AgreesWithEachLineAlone) {
    const std::string pieces[] = {"@", "\x81\x97", "\x81", "\x97", "\x83\x40", "a",
                                  ".", "\r\n",     "\r",   "\n",   " "};
    // The fixed seed repeats the same 400 texts on every run.
    std::mt19937 random(9);
    for (int round = 0; round < 400; ++round) {
        const std::string text = TextOfPieces(pieces, round % 50, random);
        std::string expected;
        LineWalk walk(text);
        for (std::string_view line; walk.Next(line);) expected += ExtractMailAddresses(line);
        ASSERT_EQ(ExtractMailAddresses(text), expected) << round;
    }
}

// Only the lines holding "://" are read, the others counted: each line alone, with whether a
// URL came before carried along, must give the same.
TEST(ExtractUrls, AgreesWithEachLineAlone) {
    const std::string pieces[] = {"://",  "http",     "ttp", ":/", "a", "\x82\xa0",
                                  "\r\n", "\r\n\r\n", "\r",  "\n", " "};
    std::mt19937 random(21);
    for (int round = 0; round < 400; ++round) {
        const std::string text = TextOfPieces(pieces, round % 60, random);
        std::string expected;
        bool urlBefore = false;
        LineWalk walk(text);
        for (std::string_view line; walk.Next(line);) {
            // The same urlBefore flag is handed to every call, so what one line records reaches
            // the next, as it does inside the whole-text call.
            expected += ExtractUrls(std::string(line) + "\r\n", urlBefore);  // a blank line too
        }
        ASSERT_EQ(ExtractUrls(text), expected) << round;
    }
}

// A full-width at sign is read as @, but full-width letters are not address characters, so only @;
// is left. The + is not one either, so first+tag keeps only tag. Two at signs split into two
// entries, and repeats are all listed.
TEST(ExtractMailAddresses, ListsEveryAtSignOnOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"no address here\r\n", ""},
        {Sjis("taro＠example.jp"), "taro@example.jp;"},
        {Sjis("ｔａｒｏ＠ｅｘａｍｐｌｅ"), "@;"},
        {"a @ b", "@;"},
        {Sjis("連絡先taro@example.jp、以上"), "taro@example.jp;"},
        {"(taro@example.jp), x", "taro@example.jp;"},
        {"a@x.jp, b@y.jp\r\nc@z.jp\r\n", "a@x.jp;b@y.jp;c@z.jp;"},
        {"first+tag@x.jp", "tag@x.jp;"},
        {"a@b.jp a@b.jp a@b.jp", "a@b.jp;a@b.jp;a@b.jp;"},
        {"a@b@c", "a@b;@c;"},
        {"\x83\x40x", ""},  // ァ: its second byte has the value of "@"
        {"\x83\x41"
         "bc@x.jp",
         "bc@x.jp;"},  // ア's second byte "A" is no address character
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExtractMailAddresses(text), expected) << text;
}

TEST(ExtractUrls, PutsEachUrlOnALineOfItsOwn) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"no url", ""},
        {"see ttp://x.jp/a", "http://x.jp/a"},
        {Sjis("http://x.jp/a日本"), "http://x.jp/a"},
        {Sjis("http://x.jp/a　b"), "http://x.jp/a"},
        {"<http://x.jp/a>", "http://x.jp/a"},
        {Sjis("日本http://x.jp"), "http://x.jp"},
        {"xhttp://x.jp", "xhttp://x.jp"},
        {"http://x.jp/%3fa /%3Fb", "http://x.jp/?a"},
        {"http://a.jp/%3Fb", "http://a.jp/%3Fb"},
        {"http://a.jp\r\nnothing\r\nftp://b.jp", "http://a.jp\r\n\r\nftp://b.jp"},
        {"head\r\nhttp://a.jp\r\ntail\r\n", "http://a.jp\r\n"},
        {"http://a.jp https://b.jp", "http://a.jp\r\nhttps://b.jp"},
        {"HTTP://A.JP", "://A.JP"},
        {"http://a.jp/?u=http://b.jp", "http://a.jp/?u=http://b.jp\r\nhttp://b.jp"},
        {"http://a.jp/?u=http://b.jp x", "http://a.jp/?u=http://b.jp"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ExtractUrls(text), expected) << text;
}

}  // namespace
}  // namespace tabiro
