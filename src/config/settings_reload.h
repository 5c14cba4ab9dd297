#pragma once

#include <cstdint>

// Reloading the settings while the game runs. An editor saving the file
// empties it and writes it again, or deletes it and makes it anew, so a read
// can land on an empty, half or missing file: a reload takes a file only
// when two reads give the same bytes and it is not empty, and it never
// writes the file (a missing file is written with the defaults only at
// start-up, by LoadSettings). A failed or unsettled reload keeps the settings
// the plug-in has, and so does a file whose UTF-8 byte-order mark hides a
// section from the profile reader (the reload key would go with it). A read
// that fails leaves the change pending: it is read again at the next look.
//
// ReloadCheck does the reloading each frame; with
// RELOAD_CONFIG_KEY -1 a frame in which the file has not changed costs at
// most one look at its size and time, and only every SettingsLookIntervalMs:
// a look asks the system (a few microseconds, several times the plug-in's
// own work in a frame), and half a second is soon enough for an edit to
// show.

inline constexpr uint32_t SettingsLookIntervalMs = 500;

// Fills Settings from scripts\jukelo.ini: defaults first, then every key the
// file holds. A missing file is written with the defaults. Start-up's load;
// reloads go through ReloadCheck, which never writes the file.
void LoadSettings();
// The optional second handler of the frame-processing event: reloads the
// settings at the reload key, or whenever the file has changed and settled
// when that key is -1.
void ReloadCheck();

// Notes the file as loaded now, so that reloading starts from what start-up
// read (LoadSettings calls it).
void NoteSettingsFileLoaded();
// Forgets what the watch noted, as the plug-in is just after loading.
void ResetSettingsWatch();

// A reload at the reload key: the file read once and checked against a
// second read. Gives whether the settings were replaced.
bool ReloadSettingsNow();
// A frame of reloading at every frame: the file is looked at when the last
// look is SettingsLookIntervalMs old, read when its size or time has changed
// since then, and taken once a read gives the same bytes as the read one
// frame before.
void ReloadSettingsWhenChanged();
