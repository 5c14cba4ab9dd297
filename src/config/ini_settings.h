#pragma once

// Fills Settings from scripts\jukelo.ini: defaults first, then every key the
// file holds. A missing file is written with the defaults.
void LoadSettings();
// Writes every field of Settings, then puts the header on top.
void SaveSettings();
// The optional second handler of the frame-processing event.
void ReloadCheck();
