#pragma once

// The track cache: what the scan learned of each track file, per folder
// station, kept in scripts\jukelo.cache between starts. A file whose size and
// last write time in the folder listing are those the cache holds is taken
// from it without being opened; a file the sound library read and refused is
// kept as such, so it is not tried again until it changes. What may not stay
// true is not kept: a file that could not be read at all is tried again at
// the next start, and a file written within 2 s of the cache file (the time
// resolution of FAT drives), or later, is read again. The setting TRACK_CACHE = 0
// turns the file off: every start opens every file and nothing is written;
// within one session a rescan still opens only new and changed files.

#include <cstdint>

#include "library/track_cache_format.h"

inline constexpr const char* TrackCacheRelativePath = "scripts\\jukelo.cache";

// How the last start found the cache file.
enum class TrackCacheLoad : uint8_t { Off, Missing, Read, Refused };

// What the scans since the last load did, for the start-up log.
struct TrackCacheCounts {
    TrackCacheLoad load = TrackCacheLoad::Off;
    int32_t tracksFromCache = 0;
    int32_t filesScanned = 0;
    uint32_t scanMs = 0;
};
const TrackCacheCounts& TrackCacheStartCounts();
void NoteStartScanTime(uint32_t ms);

// At start-up, once the stations are discovered: reads the file into the
// stations of the same folder names (a file that is off in any way is left
// unread, and the scan opens every file).
void LoadTrackCache();
// Writes the file when a scan changed what it holds: to a new file first,
// then moved over the old one.
void SaveTrackCache();
// Forgets everything (a second start-up, or back to the just-loaded state).
void ResetTrackCache();

// One station's scan: Begin, then for each listed file either Find gives its
// entry (taken as it is with Keep) or the file is opened and Note records what
// it gave, then Finish replaces the station's entries with those of this scan.
void BeginStationCache(int32_t station);
bool FindCachedTrack(int32_t station, const char* name, uint64_t size, uint64_t writeTime,
                     CachedTrack* track);
void KeepCachedTrack(const CachedTrack& track);
void NoteScannedTrack(const char* name, uint64_t size, uint64_t writeTime, bool opened,
                      int32_t lengthMs, const char* title, const char* artist, const char* album);
// A listed file whose path is too long to be tried, which the scan passes over.
void NotePassedOverTrack(const char* name, uint64_t size, uint64_t writeTime);
// `listedCount` is the number of .mp3 files the listing gave.
void FinishStationCache(int32_t station, int32_t listedCount);
// A scan cut short: the station keeps the entries it had.
void AbandonStationCache();

// The entries of the station's last scan, one per listed .mp3 file in
// listing order, when that scan noted every file it listed (none refused by
// the heap or too long for the format): the start-up log takes the files that
// did not become tracks from them instead of listing the folder again. False
// when the station has no such entries; else walks them from `*offset` (0 at
// first) and answers false after the last.
bool StationEntriesComplete(int32_t station);
bool NextStationEntry(int32_t station, size_t* offset, CachedTrack* track);

// Whether the station's entries, by name, size and time in order, are those of
// `names` (a listing): when they are, a scan would change nothing.
struct NameList;
bool StationCacheMatches(int32_t station, const NameList& names);
