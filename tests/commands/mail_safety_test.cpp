#include "commands/mail_safety.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "text/cp932.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// The system's iconv, nullopt when it refuses the text.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(in.size() * 4 + 64, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// Every character of code page 932, a line each.
std::string EveryCharacter() {
    std::string text;
    for (int b = 0x20; b < 0x7F; ++b) text += std::string(1, static_cast<char>(b)) + "\r\n";
    for (int b = 0xA1; b <= 0xDF; ++b) text += std::string(1, static_cast<char>(b)) + "\r\n";
    for (int code = 0x8140; code <= 0xFCFC; ++code) {
        if (cp932::CharacterOfCode(static_cast<std::uint16_t>(code))) {
            text +=
                std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)} + "\r\n";
        }
    }
    return text;
}

// After the replacement, the text's Shift_JIS goes through ISO-2022-JP and back unchanged, once
// what it listed as kept is taken out; and what it listed is exactly what is still unsafe.
TEST(MakeMailSafe, EverythingButWhatItListsSurvivesIso2022Jp) {
    const MailSafeResult result = MakeMailSafe(EveryCharacter());
    std::string safe;
    std::size_t copied = 0;
    for (const MailUnsafe& kept : result.kept) {
        safe += result.text.substr(copied, kept.offset - copied);
        copied = kept.offset + kept.length;
    }
    safe += result.text.substr(copied);
    const std::optional<std::string> mail = Iconv("ISO-2022-JP", "SHIFT_JIS", safe);
    ASSERT_TRUE(mail.has_value());
    EXPECT_EQ(Iconv("SHIFT_JIS", "ISO-2022-JP", *mail), safe);

    const std::vector<MailUnsafe> still = FindMailUnsafe(result.text);
    ASSERT_EQ(still.size(), result.kept.size());
    for (std::size_t k = 0; k < still.size(); ++k) {
        EXPECT_EQ(still[k].offset, result.kept[k].offset);
        EXPECT_EQ(still[k].kind, result.kept[k].kind);
    }
    // Far fewer are kept than were found: half-width katakana and most of row 13 have forms.
    const auto before = CountByKind(FindMailUnsafe(EveryCharacter()));
    const auto after = CountByKind(result.kept);
    EXPECT_EQ(after[static_cast<std::size_t>(MailUnsafeKind::HalfWidthKana)], 0u);
    EXPECT_LT(after[static_cast<std::size_t>(MailUnsafeKind::NecSpecial)],
              before[static_cast<std::size_t>(MailUnsafeKind::NecSpecial)] / 4);
}

TEST(MakeMailSafe, GivesTheUsualMailForms) {
    const std::pair<std::string, std::string> cases[] = {
        {Sjis("①⑩⑳"), Sjis("(1)(10)(20)")},
        {Sjis("ⅠⅣⅩ"), Sjis("IIVX")},
        {Sjis("ⅰⅳ"), Sjis("iiv")},
        {Sjis("㈱㈲"), Sjis("(株)(有)")},
        {Sjis("㍻㍼"), Sjis("平成昭和")},
        {Sjis("㌔㍉№℡"), Sjis("キロミリNoTEL")},
        {Sjis("ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟ ｱｲｳ"), Sjis("ガギグ パピ アイウ")},
        {Sjis("ﾞ ｱﾟ"), Sjis("゛ ア゜")},
        // Only adjacent half-width katakana are one unit: what stands between stays as it is.
        {Sjis("ｶＡｷ ｻＢﾞ ﾀ１ﾁ"), Sjis("カＡキ サＢ゛ タ１チ")},
        {Sjis("〝引用〟"), Sjis("“引用”")},
        {"\x87\x90", "\x81\xE0"},  // ≒ of row 13 takes its code of JIS X 0208
        {Sjis("普通の文 abc"), Sjis("普通の文 abc")},
    };
    for (const auto& [in, out] : cases) {
        const MailSafeResult result = MakeMailSafe(in);
        EXPECT_EQ(result.text, out);
        EXPECT_TRUE(result.kept.empty());
    }
    const MailSafeResult kept = MakeMailSafe(Sjis("a∮b") + "\xFA\x5C\xF0\x40\x80");
    ASSERT_EQ(kept.kept.size(), 4u);
    EXPECT_EQ(kept.kept[0].kind, MailUnsafeKind::NecSpecial);
    EXPECT_EQ(kept.kept[1].kind, MailUnsafeKind::IbmExtension);
    EXPECT_EQ(kept.kept[2].kind, MailUnsafeKind::UserDefined);
    EXPECT_EQ(kept.kept[3].kind, MailUnsafeKind::NotACharacter);
}

TEST(FindMailUnsafe, CountsByKind) {
    const std::string text = Sjis("①ｱｲ") + "\xED\x40\xFA\x40\xF0\x40\xA0" + Sjis("普通");
    const auto counts = CountByKind(FindMailUnsafe(text));
    EXPECT_EQ(counts, (std::array<std::size_t, kMailUnsafeKinds>{1, 1, 1, 2, 1, 1}));
    EXPECT_TRUE(FindMailUnsafe(Sjis("かな漢字ＡＢＣ abc\r\n")).empty());
}

}  // namespace
}  // namespace tabiro
