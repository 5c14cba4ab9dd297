#pragma once

// Settings whose values make no sense, whatever the file looks like: a key
// code outside 1 to 255, two commands on one key (and which one a press
// gives), a text setting that does not show the text as meant, the device
// placed off screen at 640 x 480.

#include <vector>

#include "apps/check/check_report.h"
#include "config/settings.h"

// Needs the simulated host started: the device's place is worked out with the
// plug-in's own conversion at the host's screen size.
void AddSettingValueWarnings(const SettingsRecord& settings, std::vector<CheckLine>& lines);
