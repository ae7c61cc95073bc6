// The stock phrases, the emoticon sets and the time-of-day greeting.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tabiro {

struct PhraseRow {
    std::string_view button;                   // the button's name
    std::string_view caption;                  // UTF-8
    std::array<std::string_view, 3> wordings;  // plain, Shift, Ctrl (UTF-8)
};

std::span<const PhraseRow> PhraseRows();

// The wording for the keys held, in Shift_JIS: Shift is tested before Ctrl.
std::string PhraseForKeys(const PhraseRow& row, bool shift, bool ctrl);

enum class EmoticonSet { Default, Shift, Ctrl, ShiftAndCtrl };
EmoticonSet EmoticonSetForKeys(bool shift, bool ctrl);

// The six emoticons of a set, in Shift_JIS.
const std::array<std::string, 6>& EmoticonTexts(EmoticonSet set);

// こんばんは from 16:00 to 1:59, おはようございます from 2:00, こんにちは from 10:00 (Shift_JIS).
std::string GreetingForHour(int hour);

}  // namespace tabiro
