// Characters that code page 932 holds only under the code of another one (〜 at the code that
// reads back as ～, ¥ at a backslash's), through every command of the filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/filter.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

constexpr FilterLocale kUtf8Locale{files::FileEncoding::Utf8, false};

std::string Utf8Of(char16_t c) { return utf8::FromUtf16(std::u16string(1, c)); }

// What each variant turned into when it went through the code page's form.
std::vector<std::string> FoldedForms() {
    std::vector<std::string> forms;
    for (const char16_t v : cp932::VariantCharacters()) {
        forms.push_back(utf8::FromUtf16(cp932::Decode(cp932::Encode(std::u16string(1, v)).bytes)));
    }
    return forms;
}

// A mail line holding every variant, and none of the forms they fold to.
std::string EveryVariant() {
    std::string line = "10時";
    for (const char16_t v : cp932::VariantCharacters()) line += Utf8Of(v) + "12 ";
    return line + "お問い合わせ taro@example.jp\n";
}

TEST(FilterVariants, QuoteGivesBackEveryCharacterAsItCame) {
    const std::string line = "10時〜12時 — £5 ¥100 − ‖ ¬ ¢\n";
    const FilterResult quoted = RunFilter({"quote"}, line, kUtf8Locale);
    EXPECT_EQ(quoted.exitCode, 0) << quoted.err;
    EXPECT_EQ(quoted.out, "> " + line);
    // Beside the code page's own forms, which stay what they are.
    const FilterResult both = RunFilter({"quote"}, "〜～¥\\−－\n", kUtf8Locale);
    EXPECT_EQ(both.out, "> 〜～¥\\−－\n");
}

// A command either refuses, or gives a text in which no variant became another character.
TEST(FilterVariants, NoCommandTurnsOneIntoAnother) {
    const std::string input = EveryVariant();
    const std::vector<std::string> folded = FoldedForms();
    for (const std::string& form : folded) ASSERT_EQ(input.find(form), std::string::npos) << form;
    const std::vector<std::string> tries = {"x", "1", "〜"};
    std::size_t ran = 0;
    for (const CommandEntry& entry : Commands()) {
        // Those that write bytes of a Japanese encoding or numbers fold on purpose.
        if (entry.needsRealBytes || entry.printsNumber || entry.name == "reply-start") continue;
        for (const std::string& argument : tries) {
            std::vector<std::string> args{std::string(entry.name)};
            for (std::size_t k = 0; k < entry.argumentCount; ++k) args.push_back(argument);
            const FilterResult result = RunFilter(args, input, kUtf8Locale);
            if (result.exitCode == 2) continue;  // this argument does not fit the command
            ++ran;
            for (const std::string& form : folded) {
                EXPECT_EQ(result.out.find(form), std::string::npos)
                    << entry.name << " " << argument << " gave " << form << ": " << result.out;
            }
            break;
        }
    }
    EXPECT_GT(ran, 20u);
}

// The commands that read a UTF-8 text as Shift_JIS bytes take each variant's code page form,
// as they took it before, instead of refusing it as a character beyond the code page.
TEST(FilterVariants, ByteCommandsTakeTheCodePagesForm) {
    const FilterResult euc = RunFilter({"to-eucjp"}, "10時〜12時\n", kUtf8Locale);
    EXPECT_EQ(euc.exitCode, 0) << euc.err;
    EXPECT_EQ(euc.out,
              "10\xBB\xFE\xA1\xC1"
              "12\xBB\xFE\n");
}

// A received message's amount and range reach the reply as they were written.
TEST(FilterVariants, AReplyQuotesThemAsTheMessageHasThem) {
    const std::string message =
        "From: Taro <taro@example.jp>\r\nSubject: price\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/html; charset=utf-8\r\n\r\n"
        "<p>\xC2\xA5"
        "120,000 (10\xE6\x99\x82\xE3\x80\x9C"
        "12\xE6\x99\x82)</p>\r\n";
    const FilterResult reply = RunFilter({"reply-start", "--pattern", "%e:"}, message, kUtf8Locale);
    EXPECT_EQ(reply.exitCode, 0) << reply.err;
    EXPECT_NE(reply.out.find("> ¥120,000 (10時〜12時)"), std::string::npos) << reply.out;
}

// The checks of what mail carries judge each variant as the code page's form it is sent as: 〜
// is the ～ of the check's wave-dash rule, never a character beyond the code page.
TEST(FilterVariants, MailChecksJudgeTheFormSent) {
    const std::vector<std::string> folded = FoldedForms();
    const std::vector<char16_t>& variants = cp932::VariantCharacters();
    for (std::size_t n = 0; n < variants.size(); ++n) {
        const std::string v = Utf8Of(variants[n]);
        for (const char* command : {"check", "mail-check"}) {
            const FilterResult asTyped = RunFilter({command}, "10時" + v + "12時\n", kUtf8Locale);
            const FilterResult asSent =
                RunFilter({command}, "10時" + folded[n] + "12時\n", kUtf8Locale);
            std::string expected = asSent.out;
            for (std::size_t at = expected.find(folded[n]); at != std::string::npos;
                 at = expected.find(folded[n], at + v.size())) {
                expected.replace(at, folded[n].size(), v);
            }
            EXPECT_EQ(asTyped.out, expected) << command << " " << v;
            EXPECT_EQ(asTyped.exitCode, asSent.exitCode) << command << " " << v;
        }
    }
}

}  // namespace
}  // namespace tabiro::cli
