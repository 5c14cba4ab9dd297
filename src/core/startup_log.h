#pragma once

// The start-up log, scripts\jukelo.log: what one start-up found, for a player
// who wants to know why the device does or does not show. Written once per
// start-up (never in a frame), replacing the last one: the version, the host
// release, whether the plug-in runs or why it stays off, each station with
// its track count, the .mp3 files it skipped and why (the first 50, then a
// count), the settings lines it passed over, and whether the device art
// loaded. Never longer than StartupLogLimit bytes. A folder it cannot write
// leaves everything as it was.

#include <cstddef>

inline constexpr size_t StartupLogLimit = 16 * 1024;
inline constexpr int StartupLogSkippedShown = 50;
inline constexpr const char* StartupLogRelativePath = "\\scripts\\jukelo.log";

// The log's text for the present state, in `out` (at most StartupLogLimit
// bytes, no terminator); answers its length.
size_t ComposeStartupLog(char* out);

void WriteStartupLog();
