/*
 * Moves values between the global Settings record and the settings file, driven by the SettingKeys
 * table: each entry's type picks the IniFile call and the field type. Loading resets the record
 * before reading, while saving writes key by key and then rewrites the file once to add header and
 * notes.
 */
#include "config/ini_settings.h"

#include <cstddef>

#include "config/ini_file.h"
#include "config/settings.h"
#include "config/settings_notes.h"
#include "core/host_game.h"

// Each field is read with its own value, the default, as the fallback.
void ReadSetting(const IniFile& file, const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int: {
            int32_t& field = SettingField<int32_t>(Settings, key);
            // Only key codes may be spelled as a key's name; other integers take the plain number
            // reader.
            field = IsKeyCodeSetting(key) ? file.ReadKeyCode(key.section, key.key, field)
                                          : file.ReadInt(key.section, key.key, field);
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

// Names compare without regard to letter case, as the profile reader's do.
bool SameName(const char* a, const char* b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    // The zero that ends b differs from any character left in a, so b needs no end test. "Port"
    // against "PORTS" stops with a ended and b at 'S': not the same.
    for (; *a != '\0' && upper(*a) == upper(*b); ++a, ++b) {
    }
    return *a == '\0' && *b == '\0';
}

// The comment above a key of the file being written: what the setting does,
// for the value Settings holds.
void NoteSetting(const char* section, const char* key, char* out, size_t size) {
    // Empty text makes PrependHeader write no comment, so a key outside the table gets none.
    out[0] = '\0';
    for (const SettingKey& setting : SettingKeys)
        if (SameName(setting.section, section) && SameName(setting.key, key))
            SettingCommentLine(setting, Settings, out, size);
}

}  // namespace

bool ReadSettingsIfPresent() {
    // Comes before the file test so a missing file still gives defaults, and a key since removed
    // from the file falls back to its default, not its last value.
    ResetSettings();
    const IniFile file(GamePath(SettingsFileRelativePath));
    if (!file.Exists()) return false;
    for (const SettingKey& key : SettingKeys) ReadSetting(file, key);
    return true;
}

void SaveSettings() {
    const IniFile file(GamePath(SettingsFileRelativePath));
    for (const SettingKey& key : SettingKeys) WriteSetting(file, key);
    // Has to follow the writes, since it reads the file back from disk and puts each note above a
    // line already there.
    file.PrependHeader(SettingsFileHeader, NoteSetting);
}
