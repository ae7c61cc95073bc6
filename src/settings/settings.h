// The settings file "tabiro.ini": one "key=value" line per kept control, CR LF after each,
// Shift_JIS, always written whole in the order of kSettingsKeys.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/foreign_chars.h"

namespace tabiro {

enum class SettingKind { Text, Check, FontSize };

struct SettingKey {
    std::string_view name;  // also the name of the control it belongs to
    SettingKind kind;
    std::string_view defaultValue;
    bool writtenOnlyWithValue = false;  // an empty value leaves the line out of the file
};

inline constexpr std::array<SettingKey, 54> kSettingsKeys{{
    {"ReadMe", SettingKind::Text, ""},
    {"chk_AddAll", SettingKind::Check, "1"},
    {"chkCRLF", SettingKind::Check, "1"},
    {"txt_DelGyoBubun", SettingKind::Text, ""},
    {"txt_DelGyoContains", SettingKind::Text, ""},
    {"txt_ChangeInc", SettingKind::Text, "2"},
    {"chk_EscBubun", SettingKind::Check, "0"},
    {"chk_EscContains", SettingKind::Check, "0"},
    {"chkEscMojiSU", SettingKind::Check, "0"},
    {"chkNoOperator", SettingKind::Check, "1"},
    {"txt_ADDx", SettingKind::Text, ""},
    {"txt_ADDy", SettingKind::Text, ""},
    {"txt_SOUSE1", SettingKind::Text, ""},
    {"txt_SOUSE2", SettingKind::Text, ""},
    {"txt_SOUSE3", SettingKind::Text, ""},
    {"txt_SOUSE4", SettingKind::Text, ""},
    {"txt_SOUSE5", SettingKind::Text, ""},
    {"txt_SOUSE6", SettingKind::Text, ""},
    {"txt_SOUSE7", SettingKind::Text, ""},
    {"txt_CHANGE1", SettingKind::Text, ""},
    {"txt_CHANGE2", SettingKind::Text, ""},
    {"txt_CHANGE3", SettingKind::Text, ""},
    {"txt_CHANGE4", SettingKind::Text, ""},
    {"txt_CHANGE5", SettingKind::Text, ""},
    {"txt_CHANGE6", SettingKind::Text, ""},
    {"txt_CHANGE7", SettingKind::Text, ""},
    {"txtScan", SettingKind::Text, ""},
    {"cmbSize", SettingKind::FontSize, "10"},
    {"chk_Esc1", SettingKind::Check, "0"},
    {"chk_Esc2", SettingKind::Check, "0"},
    {"chk_Esc3", SettingKind::Check, "0"},
    {"chk_Esc4", SettingKind::Check, "0"},
    {"chk_Esc5", SettingKind::Check, "0"},
    {"chk_Esc6", SettingKind::Check, "0"},
    {"chk_Esc7", SettingKind::Check, "0"},
    // The host of the maker's web server; empty: nothing is asked of any server.
    {"ServerHost", SettingKind::Text, ""},
    // The minisign public key that update archives must be signed with (only the public half of
    // the release key is ever part of the program).
    {"UpdatePublicKey", SettingKind::Text,
     "RWTxvEHvF33Serze7nQLYl/CEqVOuIGNrM/D/LRcAtnY3mzoct241FRq"},
    // The width the menu's reflow last used, in display columns.
    {"ReflowWidth", SettingKind::Text, "70"},
    // Whether the reflow lets "、" and "。" hang past the width: "1" or "0".
    {"ReflowHang", SettingKind::Text, "0"},
    // The menu "最近使ったファイル", newest first, as file URLs (ASCII whatever the file's name).
    {"RecentFile1", SettingKind::Text, "", true},
    {"RecentFile2", SettingKind::Text, "", true},
    {"RecentFile3", SettingKind::Text, "", true},
    {"RecentFile4", SettingKind::Text, "", true},
    {"RecentFile5", SettingKind::Text, "", true},
    // The levels of quotation "引用を整理" keeps, and the writer's details for the frame of a
    // reply (see app/reply_settings.h).
    {"QuoteDepth", SettingKind::Text, "2"},
    {"ReplyName", SettingKind::Text, ""},
    {"ReplyCompany", SettingKind::Text, ""},
    {"ReplySignature", SettingKind::Text, ""},
    {"ReplyStyle", SettingKind::Text, "0"},
    // The kinds of the check before sending that are checked, and whether it fixes quotations.
    {"SendCheckKinds", SettingKind::Text,
     "mail-unsafe,width,mixed,personal,honorific,frame,quotation"},
    {"SendCheckFixQuoted", SettingKind::Text, "0"},
    // The most the history's states of one window may take on the disk, in megabytes: the
    // oldest go first.
    {"HistoryLimitMB", SettingKind::Text, "100"},
    // The first line of a reply started from a received message (.eml), Shift_JIS: %Y年%m月%d日(%a)
    // %H:%M、%n 様 <%e> からのメール: (the fields in mail/reply_start.h).
    {"ReplyAttribution", SettingKind::Text,
     "%Y\x94N%m\x8C\x8E%d\x93\xFA(%a) %H:%M\x81"
     "A%n \x97l <%e> \x82\xA9\x82\xE7\x82\xCC\x83\x81\x81[\x83\x8B:"},
    // The characters beyond the code page in the fields above (and those that could end a line),
    // as their codes stand for them in this file ("8540=1F600,..."); only when a field holds one.
    {"ForeignCharacters", SettingKind::Text, "", true},
}};

inline constexpr std::string_view kSettingsFileName = "tabiro.ini";

inline constexpr std::array<std::string_view, 5> kRecentFileKeys = {
    "RecentFile1", "RecentFile2", "RecentFile3", "RecentFile4", "RecentFile5"};

// The index of a key in kSettingsKeys.
constexpr std::size_t SettingIndex(std::string_view name) {
    for (std::size_t k = 0; k < kSettingsKeys.size(); ++k) {
        if (kSettingsKeys[k].name == name) return k;
    }
    return kSettingsKeys.size();
}
inline constexpr std::size_t kForeignCharactersKey = SettingIndex("ForeignCharacters");

// The value a key has before any file sets it; empty for a name that is no key.
constexpr std::string_view SettingDefault(std::string_view name) {
    for (const SettingKey& key : kSettingsKeys) {
        if (key.name == name) return key.defaultValue;
    }
    return {};
}

// One setting read from the file: the index of its key and its value. A check value is "1" or
// "0" (other values are not returned); a font size outside 7 to 20 is returned as "10".
struct SettingValue {
    std::size_t key;
    std::string value;
};

// The settings of a file's content, in file order (a later line wins when applied in order).
std::vector<SettingValue> ParseSettings(std::string_view content);

// The font size as it is kept: "10" when ValInt of it lies outside 7 to 20.
std::string NormalizeFontSize(std::string_view value);

// A field's text as the file keeps it: Shift_JIS on one line, whatever the field holds. Its
// characters beyond the code page, and those that would end a line somewhere (CR, LF, VT, FF,
// U+0085, U+2028, U+2029), take codes from `foreign`, which is written as the value of
// "ForeignCharacters". nullopt when no code is left for one.
std::optional<std::string> FieldForFile(std::u16string_view text, cp932::ForeignChars& foreign);
// And back; a value written before reads as it always did.
std::u16string FieldFromFile(std::string_view value, const cp932::ForeignChars& foreign);

// A value the window keeps as Shift_JIS bytes outside a control (a dialog's field, a recent
// file, a key only the file sets), as the file keeps it: read as the text it stands for (CR LF a
// line break) and written by FieldForFile like a control's text, so no byte of it ends its line.
// And back: the same bytes again (a value written verbatim before reads as it did).
std::optional<std::string> KeptForFile(std::string_view bytes, cp932::ForeignChars& foreign);
std::string KeptFromFile(std::string_view value, const cp932::ForeignChars& foreign);

// The file's content for one value per key, in the order of kSettingsKeys.
std::string FormatSettings(const std::array<std::string, kSettingsKeys.size()>& values);

}  // namespace tabiro
