/*
 * Tests ChooseFromLocale, which takes the LC_ALL, LC_MESSAGES, LC_CTYPE and LANG values, each null
 * when unset, and decides whether the interface is Japanese and which file encoding the locale's
 * codeset names.
 */
#include "files/locale_choice.h"

#include <gtest/gtest.h>

namespace tabiro::files {
namespace {

TEST(LocaleChoice, ReadsLanguageAndEncodingAsPosixProgramsDo) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lcCtype;
        const char* lang;
        bool japanese;
        std::optional<FileEncoding> encoding;
    };
    // A non-empty LC_ALL overrides everything, but an empty one counts as unset. The language
    // comes from LC_MESSAGES, otherwise LANG, and the encoding from LC_CTYPE, otherwise LANG, so
    // LC_CTYPE=C gives Japanese with no encoding. "UTF-8" and "utf8" both match, an @ modifier is
    // ignored, and an unknown codeset gives no encoding.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", true, FileEncoding::Utf8},
        {nullptr, nullptr, nullptr, "C.UTF-8", false, FileEncoding::Utf8},
        {nullptr, nullptr, nullptr, "en_US.utf8", false, FileEncoding::Utf8},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", true, FileEncoding::EucJp},
        {nullptr, nullptr, nullptr, "ja_JP.SJIS", true, FileEncoding::ShiftJis},
        {nullptr, nullptr, nullptr, "C", false, std::nullopt},
        {nullptr, nullptr, nullptr, nullptr, false, std::nullopt},
        {"", nullptr, nullptr, "POSIX", false, std::nullopt},
        {"C", nullptr, nullptr, "ja_JP.UTF-8", false, std::nullopt},  // LC_ALL first
        {nullptr, "ja_JP.UTF-8", nullptr, "C.UTF-8", true, FileEncoding::Utf8},
        {nullptr, nullptr, "C", "ja_JP.UTF-8", true, std::nullopt},
        {nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", false, std::nullopt},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8@cjknarrow", true, FileEncoding::Utf8},
    };
    for (const Case& c : cases) {
        const LocaleChoice choice = ChooseFromLocale(c.lcAll, c.lcMessages, c.lcCtype, c.lang);
        // Labels failures by LANG, since most cases differ only there.
        const std::string name = c.lang != nullptr ? c.lang : "(none)";
        EXPECT_EQ(choice.japanese, c.japanese) << name;
        EXPECT_EQ(choice.encoding, c.encoding) << name;
    }
}

}  // namespace
}  // namespace tabiro::files
