#pragma once

// The lines of a settings file as the plug-in's profile reader takes them:
// a warning for each line it passes over (an unknown section or key, a line
// outside any section, a key or section given again, a byte-order mark) or
// reads as something other than what it says (a value that is not the number
// its type needs).

#include <string>
#include <string_view>
#include <vector>

#include "apps/check/check_report.h"
#include "config/settings.h"

// A number with two decimals, as the plug-in writes layout values.
std::string SettingNumberText(float value);

// A field's value as the plug-in writes it into the file.
std::string SettingValueText(const SettingsRecord& record, const SettingKey& key);

// The record's key of these INI names, matched without regard to case; an
// empty section matches every section. None when there is no such key.
const SettingKey* FindSettingKey(std::string_view section, std::string_view name);

// Adds a warning for each line of the file's `bytes` that the reader passes
// over or misreads; `effective` holds the values the plug-in ends up with.
void LintSettingsLines(std::string_view bytes, const SettingsRecord& effective,
                       std::vector<CheckLine>& lines);
