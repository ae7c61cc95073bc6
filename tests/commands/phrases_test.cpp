/*
 * Checks the phrase and emoticon tables the commands draw on: every wording converts to Shift_JIS,
 * a row's wording is chosen by the Shift and Ctrl keys with Shift taking precedence, the bytes
 * stored in the table come out unchanged, the two keys pick one of four emoticon sets, and the
 * greeting depends on the hour. Rows are looked up by index, so reordering the table breaks these
 * tests.
 */
#include "commands/phrases.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

TEST(Phrases, EveryTextHasAShiftJisForm) {
    for (const PhraseRow& row : PhraseRows()) {
        for (const std::string_view wording : row.wordings) {
            // A non-empty conversion is what the test takes as proof that the wording has a
            // Shift_JIS form.
            EXPECT_FALSE(SjisFromUtf8(wording).empty()) << wording;
        }
    }
    for (EmoticonSet set :
         {EmoticonSet::Default, EmoticonSet::Shift, EmoticonSet::Ctrl, EmoticonSet::ShiftAndCtrl}) {
        for (const std::string& text : EmoticonTexts(set)) EXPECT_FALSE(text.empty());
    }
}

TEST(Phrases, ShiftComesBeforeCtrl) {
    const PhraseRow& sama = PhraseRows()[0];
    EXPECT_EQ(PhraseForKeys(sama, false, false), "\x81\x40\x97\x6C");  // 　様
    // Both keys held give the Shift wording rather than the Ctrl one checked next, which is what
    // Shift before Ctrl means here.
    EXPECT_EQ(PhraseForKeys(sama, true, true), SjisFromUtf8("　さま"));
    EXPECT_EQ(PhraseForKeys(sama, false, true), SjisFromUtf8("　さん"));
    const PhraseRow& yorosiku = PhraseRows()[7];
    // The button name pins row 7 to this command, so a row inserted earlier fails here first.
    EXPECT_EQ(yorosiku.button, "cmdYorosiku");
    EXPECT_EQ(PhraseForKeys(yorosiku, false, false),
              SjisFromUtf8("どうぞよろしくお願い申し上げま～す"));
    EXPECT_EQ(PhraseForKeys(yorosiku, true, false),
              SjisFromUtf8("どうぞよろしくお願い申し上げます"));
}

TEST(Phrases, KeepTheExactBytesOfTheTable) {
    // The full-width tilde, the half-width middle dot and half-width katakana.
    EXPECT_EQ(PhraseForKeys(PhraseRows()[2], false, false), "\x82\xA6\x81\x60\x82\xC6\x81\x41");
    // These searches look for raw byte runs inside the stored texts, so any re-encoding of the
    // table would make them fail.
    EXPECT_NE(EmoticonTexts(EmoticonSet::Ctrl)[0].find("\xB5\xCE\xCE\xCE\xCE"), std::string::npos);
    EXPECT_NE(EmoticonTexts(EmoticonSet::Shift)[1].find("\xA5\xA5\xA5"), std::string::npos);
    EXPECT_TRUE(EmoticonTexts(EmoticonSet::ShiftAndCtrl)[2].starts_with("\x81\x40"));
}

TEST(EmoticonSetForKeys, ChoosesByBothKeys) {
    EXPECT_EQ(EmoticonSetForKeys(false, false), EmoticonSet::Default);
    EXPECT_EQ(EmoticonSetForKeys(true, false), EmoticonSet::Shift);
    EXPECT_EQ(EmoticonSetForKeys(false, true), EmoticonSet::Ctrl);
    EXPECT_EQ(EmoticonSetForKeys(true, true), EmoticonSet::ShiftAndCtrl);
}

TEST(GreetingForHour, ChangesAtTwoTenAndSixteen) {
    const std::string evening = SjisFromUtf8("こんばんは");
    const std::string morning = SjisFromUtf8("おはようございます");
    const std::string day = SjisFromUtf8("こんにちは");
    // Each pair sits on one side of a change: 1 and 2, 9 and 10, 15 and 16 bound the three ranges,
    // with 0 and 23 closing the day.
    const std::pair<int, const std::string*> cases[] = {
        {0, &evening}, {1, &evening}, {2, &morning},  {9, &morning},
        {10, &day},    {15, &day},    {16, &evening}, {23, &evening},
    };
    for (const auto& [hour, greeting] : cases) EXPECT_EQ(GreetingForHour(hour), *greeting) << hour;
}

}  // namespace
}  // namespace tabiro
