// The settings file bound to the panel's controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <new>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "io/file_io.h"
#include "settings/settings.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

std::filesystem::path SettingsPath(const ProgramPaths& paths) {
    return paths.settingsFolder / kSettingsFileName;
}

}  // namespace

void TAffiliate::ReadSettings() {
    const std::filesystem::path path = SettingsPath(paths_);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::optional<std::string> content;
    try {
        content = ReadWholeFile(path);
    } catch (const std::bad_alloc&) {
        platform::ShowFileError(this);
        return;
    } catch (const std::length_error&) {
        platform::ShowFileError(this);
        return;
    }
    if (!content) return;

    const std::vector<SettingValue> settings = ParseSettings(*content);
    // The fields' characters beyond the code page, as this file gave them codes.
    cp932::ForeignChars foreign;
    for (const SettingValue& setting : settings) {
        if (setting.key == kForeignCharactersKey) {
            foreign = cp932::ForeignChars::Parse(setting.value).value_or(cp932::ForeignChars());
        }
    }
    for (const SettingValue& setting : settings) {
        const SettingKey& key = kSettingsKeys[setting.key];
        settingsAsRead_[setting.key] = setting.value;
        if (setting.key == kForeignCharactersKey) continue;  // read above
        if (std::string* kept = SettingWithoutControl(key.name)) {
            *kept = KeptFromFile(setting.value, foreign);
            continue;
        }
        const QString name = QString::fromLatin1(key.name.data(), key.name.size());
        switch (key.kind) {
            case SettingKind::Check:
                findChild<QCheckBox*>(name)->setChecked(setting.value == "1");
                break;
            case SettingKind::Text:
                findChild<QLineEdit*>(name)->setText(
                    FromU16(FieldFromFile(setting.value, foreign)));
                break;
            case SettingKind::FontSize:
                findChild<QComboBox*>(name)->setCurrentText(
                    FromU16(FieldFromFile(setting.value, foreign)));
                break;
        }
    }
}

std::string* TAffiliate::SettingWithoutControl(std::string_view key) {
    if (key == "ReadMe") return &readMeFlag_;
    if (key == "ServerHost") return &serverHost_;
    if (key == "UpdatePublicKey") return &updatePublicKey_;
    if (key == "ReflowWidth") return &reflowWidth_;
    if (key == "HistoryLimitMB") return &historyLimit_;
    if (key == "SendCheckKinds") return &sendCheckKinds_;
    if (key == "SendCheckFixQuoted") return &sendCheckFixQuoted_;
    if (key == "ReflowHang") return &reflowHang_;
    for (std::size_t i = 0; i < recentFiles_.size(); ++i) {
        if (key == kRecentFileKeys[i]) return &recentFiles_[i];
    }
    return ReplySetting(key);
}

WriteOutcome TAffiliate::WriteSettings() {
    QComboBox* size = ui_->cmbSize;
    const std::string sizeText = size->currentText().toStdString();
    if (NormalizeFontSize(sizeText) != sizeText) size->setCurrentText(QStringLiteral("10"));

    std::array<std::string, kSettingsKeys.size()> values;
    cp932::ForeignChars foreign;  // the codes of this file for characters beyond the code page
    for (std::size_t k = 0; k < kSettingsKeys.size(); ++k) {
        if (k == kForeignCharactersKey) continue;  // the codes the fields below take
        const SettingKey& key = kSettingsKeys[k];
        const QString name = QString::fromLatin1(key.name.data(), key.name.size());
        std::optional<std::string> stored;
        switch (key.kind) {
            case SettingKind::Check:
                values[k] = findChild<QCheckBox*>(name)->isChecked() ? "1" : "0";
                continue;
            case SettingKind::Text:
                // A dialog's fields and every other value go through the same writer as the
                // panel's fields: none of them can end its line and start a key of its own.
                if (const std::string* kept = SettingWithoutControl(key.name)) {
                    stored = KeptForFile(*kept, foreign);
                } else {
                    stored = FieldForFile(AsU16(findChild<QLineEdit*>(name)->text()), foreign);
                }
                break;
            case SettingKind::FontSize:
                stored = FieldForFile(AsU16(size->currentText()), foreign);
                break;
        }
        // No code left for a character: the field keeps the value it was read with.
        values[k] = stored.value_or(settingsAsRead_[k]);
    }
    values[kForeignCharactersKey] = foreign.Serialize();
    // A failure keeps the previous file whole.
    return WriteFileAtomically(SettingsPath(paths_), FormatSettings(values));
}

}  // namespace tabiro
