#include "config/ini_settings.h"

// The settings file arrives with the INI reader; until then the plug-in runs on
// its built-in defaults.
void LoadSettings() {}
void SaveSettings() {}
void ReloadCheck() {}
