#include "config/ini_settings.h"

#include "config/ini_file.h"
#include "config/settings.h"
#include "core/host_game.h"

// Each field is read with its own value, the default, as the fallback.
void ReadSetting(const IniFile& file, const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int: {
            int32_t& field = SettingField<int32_t>(Settings, key);
            field = file.ReadInt(key.section, key.key, field);
            break;
        }
        case SettingType::Float: {
            float& field = SettingField<float>(Settings, key);
            field = file.ReadFloat(key.section, key.key, field);
            break;
        }
        case SettingType::Vec2: {
            Vec2& field = SettingField<Vec2>(Settings, key);
            field = file.ReadVec2(key.section, key.key, field);
            break;
        }
        case SettingType::Rect: {
            Rect& field = SettingField<Rect>(Settings, key);
            field = file.ReadRect(key.section, key.key, field);
            break;
        }
    }
}

namespace {

void WriteSetting(const IniFile& file, const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int:
            file.WriteInt(key.section, key.key, SettingField<int32_t>(Settings, key));
            break;
        case SettingType::Float:
            file.WriteFloat(key.section, key.key, SettingField<float>(Settings, key));
            break;
        case SettingType::Vec2:
            file.WriteVec2(key.section, key.key, SettingField<Vec2>(Settings, key));
            break;
        case SettingType::Rect:
            file.WriteRect(key.section, key.key, SettingField<Rect>(Settings, key));
            break;
    }
}

}  // namespace

bool ReadSettingsIfPresent() {
    ResetSettings();
    const IniFile file(GamePath(SettingsFileRelativePath));
    if (!file.Exists()) return false;
    for (const SettingKey& key : SettingKeys) ReadSetting(file, key);
    return true;
}

void SaveSettings() {
    const IniFile file(GamePath(SettingsFileRelativePath));
    for (const SettingKey& key : SettingKeys) WriteSetting(file, key);
    file.PrependHeader(SettingsFileHeader);
}
