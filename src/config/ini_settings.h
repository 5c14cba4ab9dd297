#pragma once

struct IniFile;
struct SettingKey;

// Where the settings file lives, below the game directory.
inline constexpr const char* SettingsFileRelativePath = "\\scripts\\jukelo.ini";
// The two comment lines on top of a newly written settings file.
inline constexpr const char* SettingsFileHeader =
    "; Jukelo Configuration\n; Customize your settings here\n";

// Fills Settings from scripts\jukelo.ini: defaults first, then every key the
// file holds. A missing file is written with the defaults. Start-up's load;
// reloads go through ReloadCheck, which never writes the file.
void LoadSettings();
// LoadSettings without the writing: defaults, then every key of the file when
// it exists. Gives whether it exists; the file is never created or changed.
bool ReadSettingsIfPresent();
// Reads one key of the file into its field of Settings, the field's own value
// being the fallback.
void ReadSetting(const IniFile& file, const SettingKey& key);
// Writes every field of Settings, then puts the header on top.
void SaveSettings();
// The optional second handler of the frame-processing event: reloads the
// settings at the reload key, or whenever the file has changed and settled
// when that key is -1 (config/settings_reload.h).
void ReloadCheck();
