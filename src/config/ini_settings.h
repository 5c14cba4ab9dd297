#pragma once

struct IniFile;
struct SettingKey;

// Where the settings file lives, below the game directory. The game
// directory ends in its separator already: a leading one here would double
// it ("game\\scripts\jukelo.ini"), which the file system takes but the log,
// the check and a player reading them should not see.
inline constexpr const char* SettingsFileRelativePath = "scripts\\jukelo.ini";

// Start-up's load (LoadSettings) and the reloads while the game runs
// (ReloadCheck) are in config/settings_reload.h; this is the reading and
// writing they share.

// Defaults, then every key of the file when it exists. Gives whether it
// exists; the file is never created or changed.
bool ReadSettingsIfPresent();
// Reads one key of the file into its field of Settings, the field's own value
// being the fallback.
void ReadSetting(const IniFile& file, const SettingKey& key);
// Writes every field of Settings, then puts the header on top and what each
// setting does above its line (config/settings_notes.h).
void SaveSettings();
