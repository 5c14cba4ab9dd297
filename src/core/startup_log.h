#pragma once

// The start-up log, scripts\jukelo.log: what one start-up found, for a player
// who wants to know why the device does or does not show. Written once per
// start-up (never in a frame), replacing the last one: the version, the date
// and time, the game folder, the host release, whether the plug-in runs or
// why it stays off and what to do about it, each station with
// its track count, the .mp3 files it skipped and why (the first 50, then a
// count), the settings lines it passed over, and whether the device art
// loaded. Never longer than StartupLogLimit bytes. A folder it cannot write
// leaves everything as it was.

#include <cstddef>
#include <cstdint>

inline constexpr size_t StartupLogLimit = 16 * 1024;
inline constexpr int StartupLogSkippedShown = 50;
// Below the game directory, which ends in its separator.
inline constexpr const char* StartupLogRelativePath = "scripts\\jukelo.log";

// The lines that say how a start ended, as the check reads them back: the
// whole line "the plug-in runs", or one of the leads followed by the reason in
// the player's words and, on the next line, the detail indented by two
// spaces. A stop is added later, after the date and time and a space.
inline constexpr const char* StartupLogRunsLine = "the plug-in runs";
inline constexpr const char* StartupLogStaysOffLead = "the plug-in stays off: ";
inline constexpr const char* StartupLogStoppedLead = "the plug-in stopped: ";

// The log's text for the present state, in `out` (at most StartupLogLimit
// bytes, no terminator); answers its length.
size_t ComposeStartupLog(char* out);

// Asks once whether this copy of the plug-in is the first in the process.
void TakeStartupLogTurn();
// At load: the first copy in the process empties the last game's log, so
// what every copy writes from then on is added below (a log that cannot be
// written leaves no older one standing where the file may be removed).
void StartStartupLog();
// Writes this start's log: over the last game's, or below what the copies
// of this game wrote before. After WriteStartupLogHead, only what follows
// the scan.
void WriteStartupLog();
// A running plug-in's first lines, before the library worker scans: the
// version, the date, the game folder, that it runs, and that the scan runs,
// so that a crash mid-scan leaves a log.
void WriteStartupLogHead();
// The worker, before it reads station `index` of a start: a line that names
// it, so the log tells how far the scan came.
void NoteStationScanInStartupLog(int32_t index, const char* name);
// How long the game's thread spent in the graphics start-up, for the log.
void NoteStartupThreadTime(uint32_t ms);
// Adds why the plug-in stopped while the game ran, with the time, to the log
// this copy wrote at its start; nothing before that log is written, since it
// gives the reason itself.
void NoteStopInStartupLog();
// Adds a line, with the time, to the log this copy wrote at its start.
void NoteInStartupLog(const char* line);
// Back to the state of a freshly loaded copy (for tests).
void ResetStartupLog();
