/*
 * Holds the canned phrases, the emoticons and the greetings that are offered for insertion. The
 * literals are written in UTF-8, and every function hands them back converted to Shift_JIS with
 * SjisFromUtf8. The modifier keys pick the variant: a wording within a phrase row, or one of four
 * emoticon sets of six texts.
 */
#include "commands/phrases.h"

#include "text/cp932.h"

namespace tabiro {
namespace {

// Each row holds its command name, its label and three wordings: index 0 for a plain click, 1 for
// Shift and 2 for Ctrl.
constexpr std::array<PhraseRow, 8> kPhraseRows{{
    {"cmdSama", "　様", {"　様", "　さま", "　さん"}},
    {"cmdGokounyuu",
     "ご購入...",
     {"ご購入ありがとうございます", "ご購入ありがとうございました", "毎度あり～"}},
    {"cmdE_to", "え～と、", {"え～と、", "え～とですね、", "え～とそれからですね、"}},
    {"cmdU_n", "う～ん", {"う～ん、", "う～んとですね、", "う～ん、クまった～"}},
    {"cmdOsewani",
     "お世話に..",
     {"お世話になっております", "お世話になっておりま～す", "お世話になってま～す"}},
    {"cmdArigato",
     "ありがとう..",
     {"ありがとうございます", "ありがとうございました", "ありがとうございました～"}},
    {"cmdToIukoto", "と言う事で..", {"ということで", "ということで～", "ということですね"}},
    // The plain click gives the casual form here and Shift the formal one.
    {"cmdYorosiku",
     "よろしくお願..",
     {"どうぞよろしくお願い申し上げま～す", "どうぞよろしくお願い申し上げます",
      "よろしくお願い申し上げま～す"}},
}};

using EmoticonLiterals = std::array<std::string_view, 6>;

constexpr std::array<EmoticonLiterals, 4> kEmoticons{{
    {"ヽ(*゜O゜)Ｙ スゴ～イッ!!!",
     "（゜ロ゜)ギョエ!!～～～......＼( ><)/ぎょぇぇぇ ～w( ° o)w  わぉ！凄すぎ",
     "！(￣∇+￣)vキラーン", "(◎◎;)まぢで!!", "、(o^∇^)o★", "（〃＾∇＾）o_彡☆あっはは～!!"},
    {"ヽ(*゜O゜)Ｙ スゴ～イッ!!!", "（＠＠；）・７桁の世界！･･･それ？･･<<月収>>",
     "～♪(^。☆)キラーン", "(◎◎;)まぢで!!", "(;゜д゜)", "クゥ～！（＞＜）たまらん･･･!!"},
    {"～＼(((￣(￣(￣▽￣)￣)￣)))／ｵﾎﾎﾎﾎ～!!", "！！＼（^o^）／ ！", "(^Q^)/゛☆うふっ･･<<当たり>>･",
     "あぁ～（☆＾ー゜）こんな<<生活>>したいのよ～！", "(^ Q ^)/゛☆アハッ！･･･",
     "（*＾o＾）o_彡☆あはっ･･･儲かっちゃった！!"},
    {"！Σ(|||▽||| ）うれしすぎる!!!", "目が廻るぅ～w(゜ロ゜;w(゜ロ゜)w;゜ロ゜)w (02",
     "　何なの～（￣へ￣?）？？", "(￣∇+￣)vキラーン", "(*^-゜)vィェィ♪",
     "ハナヂガ（￣ii￣）ハナヂガ（￣ii￣）ハナヂガ"},
}};

}  // namespace

std::span<const PhraseRow> PhraseRows() { return kPhraseRows; }

std::string PhraseForKeys(const PhraseRow& row, bool shift, bool ctrl) {
    // Shift is tested first, so Shift together with Ctrl gives wordings[1], never wordings[2].
    return SjisFromUtf8(row.wordings[shift ? 1 : ctrl ? 2 : 0]);
}

EmoticonSet EmoticonSetForKeys(bool shift, bool ctrl) {
    if (shift && ctrl) return EmoticonSet::ShiftAndCtrl;
    if (shift) return EmoticonSet::Shift;
    if (ctrl) return EmoticonSet::Ctrl;
    return EmoticonSet::Default;
}

const std::array<std::string, 6>& EmoticonTexts(EmoticonSet set) {
    // The conversion runs once, on the first call, and later calls return references into this
    // static table.
    static const std::array<std::array<std::string, 6>, 4> sets = [] {
        std::array<std::array<std::string, 6>, 4> converted;
        for (std::size_t s = 0; s < kEmoticons.size(); ++s) {
            for (std::size_t n = 0; n < 6; ++n) converted[s][n] = SjisFromUtf8(kEmoticons[s][n]);
        }
        return converted;
    }();
    // The set's underlying value selects the row of kEmoticons.
    return sets[static_cast<std::size_t>(set)];
}

// Hours 2 to 9 give the morning greeting and 10 to 15 the daytime one. Any other value, including
// 0, 1 and out-of-range numbers such as 24, falls through to the evening greeting.
std::string GreetingForHour(int hour) {
    if (hour >= 2 && hour < 10) return SjisFromUtf8("おはようございます");
    if (hour >= 10 && hour < 16) return SjisFromUtf8("こんにちは");
    return SjisFromUtf8("こんばんは");
}

}  // namespace tabiro
