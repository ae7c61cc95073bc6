/*
 * Reads and writes the lines of the settings file against kSettingsKeys, and carries field text
 * between the window and the file's one-line Shift_JIS. Characters beyond the code page, and those
 * that would end a line, take their codes from the shared ForeignChars table.
 */
#include "settings/settings.h"

#include "text/cp932.h"
#include "text/sjis.h"

namespace tabiro {

std::string NormalizeFontSize(std::string_view value) {
    const std::int32_t size = ValInt(value);
    // A value outside 7 to 20, such as "25", becomes "10"; a value inside the range keeps its own
    // text.
    return (size < 7 || size > 20) ? std::string("10") : std::string(value);
}

std::vector<SettingValue> ParseSettings(std::string_view content) {
    // Everything from the first zero byte onward is dropped.
    content = content.substr(0, content.find('\0'));
    std::vector<SettingValue> values;
    while (!content.empty()) {
        const std::string_view line = CutToken("\r\n", content);
        if (line.empty()) continue;
        for (std::size_t k = 0; k < kSettingsKeys.size(); ++k) {
            const SettingKey& key = kSettingsKeys[k];
            // The first key in table order that begins the line takes it.
            if (!line.starts_with(key.name)) continue;
            // The byte after the key, normally "=", is passed over whatever it is.
            std::string value(line.substr(std::min(line.size(), key.name.size() + 1)));
            // A check line holding anything but "1" or "0" yields no value at all.
            if (key.kind == SettingKind::Check && value != "1" && value != "0") break;
            if (key.kind == SettingKind::FontSize) value = NormalizeFontSize(value);
            values.push_back({k, std::move(value)});
            break;
        }
    }
    return values;
}

std::optional<std::string> FieldForFile(std::u16string_view text, cp932::ForeignChars& foreign) {
    cp932::Encoded encoded = cp932::Encode(text, cp932::LineBreaks::OneLine, &foreign);
    if (encoded.error) return std::nullopt;
    return std::move(encoded.bytes);
}

std::u16string FieldFromFile(std::string_view value, const cp932::ForeignChars& foreign) {
    return cp932::Decode(value, cp932::LineBreaks::OneLine, &foreign);
}

std::optional<std::string> KeptForFile(std::string_view bytes, cp932::ForeignChars& foreign) {
    // Decoding first turns each CR LF into one line break, which FieldForFile then writes as a
    // foreign code instead of a line end.
    return FieldForFile(cp932::Decode(bytes, cp932::LineBreaks::TextArea), foreign);
}

std::string KeptFromFile(std::string_view value, const cp932::ForeignChars& foreign) {
    // Decoding and then encoding back with text-area breaks restores the CR LF bytes the field
    // stood for.
    cp932::Encoded bytes =
        cp932::Encode(FieldFromFile(value, foreign), cp932::LineBreaks::TextArea);
    if (bytes.error)
        return std::string(value);  // a code a hand-made table gave a foreign character
    return std::move(bytes.bytes);
}

std::string FormatSettings(const std::array<std::string, kSettingsKeys.size()>& values) {
    std::string content;
    for (std::size_t k = 0; k < kSettingsKeys.size(); ++k) {
        // Only keys marked writtenOnlyWithValue drop their line when the value is empty; every
        // other key is written even when empty.
        if (kSettingsKeys[k].writtenOnlyWithValue && values[k].empty()) continue;
        content.append(kSettingsKeys[k].name).append("=").append(values[k]).append("\r\n");
    }
    return content;
}

}  // namespace tabiro
