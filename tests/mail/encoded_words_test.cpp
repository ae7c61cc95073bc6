/*
 * Checks that runs of adjacent RFC 2047 encoded words in From and Subject are each decoded on
 * their own. The runs cover ISO-2022-JP, UTF-8 and Shift_JIS, both Base64 and Q encoding, and
 * several kinds of whitespace between words. A second table checks what is kept between encoded
 * words and plain text. Base64 words come from Word in mail_shapes, and Q words from QWord here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/received_message.h"
#include "mail_shapes.h"

namespace tabiro::mail {
namespace {

using namespace shapes;

// Q encoding as clients write it: everything beyond letters and digits as =XX, spaces as "_".
std::string QWord(std::string_view charset, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "=?" + std::string(charset) + "?Q?";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Q encoding writes a space as an underscore, so a decoder must turn it back into a space.
        if (c == ' ') {
            out += '_';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += c;
        } else {
            // Any other byte becomes = followed by two uppercase hex digits, high half first; for
            // example, '(' (0x28) becomes =28.
            out += '=';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out + "?=";
}

// A charset label for the encoded word, paired with the function that turns the UTF-8 test text
// into that charset's bytes.
struct Charset {
    const char* name;
    std::string (*bytes)(std::string_view utf8);
};

// UTF-8 needs no conversion, so the bytes are the test text itself.
std::string AsUtf8(std::string_view utf8) { return std::string(utf8); }

// Every word is decoded on its own: a word after one that ends in Base64 padding ("Re: 会議" is
// 10 bytes of UTF-8) was lost, and so was every word of a run in Shift_JIS or ISO-2022-JP.
TEST(ReadReceivedMessage, DecodesEachOfAdjacentEncodedWords) {
    const std::vector<std::string> pieces = {"Re: 会議", "のお知らせ", "（第２回）", "①㈱サンプル",
                                             "山田 太郎"};
    const Charset charsets[] = {{"ISO-2022-JP", Jis}, {"UTF-8", AsUtf8}, {"Shift_JIS", Sjis}};
    for (const Charset& charset : charsets) {
        for (const bool base64 : {true, false}) {
            for (std::size_t count = 2; count <= pieces.size(); ++count) {
                // These are the separators between adjacent encoded words: folded, unfolded, or
                // none at all. The whitespace is dropped when decoding, so the expected text is
                // the pieces joined directly.
                for (const char* between : {" ", "\r\n ", "\n\t", ""}) {
                    std::string words;
                    std::string expected;
                    for (std::size_t i = 0; i < count; ++i) {
                        const std::string bytes = charset.bytes(pieces[i]);
                        words += (i > 0 ? between : "") +
                                 (base64 ? Word(charset.name, bytes) : QWord(charset.name, bytes));
                        expected += pieces[i];
                    }
                    SCOPED_TRACE(std::string(charset.name) + (base64 ? " B, " : " Q, ") +
                                 std::to_string(count) + " words: " + words);
                    const auto read = ReadReceivedMessage(
                        "From: " + words + " <taro@example.jp>\nSubject: " + words + "\n\nbody\n");
                    ASSERT_TRUE(std::holds_alternative<ReceivedMessage>(read));
                    const ReceivedMessage& message = std::get<ReceivedMessage>(read);
                    EXPECT_EQ(message.subject, expected);
                    EXPECT_EQ(message.fromName, expected);
                    EXPECT_EQ(message.fromAddress, "taro@example.jp");
                }
            }
        }
    }
}

// Text between an encoded word and plain text is kept, spaces included, while whitespace between
// two encoded words is not. A malformed word start stays as written, and a Q word in UTF-7 is
// decoded too.
TEST(ReadReceivedMessage, KeepsWhatStandsBetweenEncodedWordsAndText) {
    const struct {
        std::string subject;
        const char* expected;
    } cases[] = {
        {"Re: " + Word("UTF-8", "会議") + " と " + Word("ISO-2022-JP", Jis("打ち合わせ")),
         "Re: 会議 と 打ち合わせ"},
        {Word("ISO-2022-JP", Jis("会議")) + " " + QWord("UTF-8", "の件") + " " +
             Word("Shift_JIS", Sjis("です")),
         "会議の件です"},
        {Word("UTF-8", "a") + "  [x]  " + Word("UTF-8", "b"), "a  [x]  b"},
        {"=?UTF-8?B?broken " + Word("UTF-8", "会議"), "=?UTF-8?B?broken 会議"},
        {QWord("UTF-7", "+ZeVnLIqe-"), "日本語"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        const auto read =
            ReadReceivedMessage("From: a@example.jp\nSubject: " + c.subject + "\n\nx\n");
        ASSERT_TRUE(std::holds_alternative<ReceivedMessage>(read));
        EXPECT_EQ(std::get<ReceivedMessage>(read).subject, c.expected);
    }
}

}  // namespace
}  // namespace tabiro::mail
