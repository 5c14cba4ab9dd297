#pragma once

#include <cstdint>

#include "library/name_list.h"
#include "library/track_file_name.h"

// Builds the track list of folder station `index` from its .mp3 files, or
// from its playlist's entries, in its slot, replacing the list it had.
void ScanStation(int32_t index);

struct FolderStation;
// The same into `station`, a copy of the slot's name, path and playlist
// facts with no list yet (the library worker's), through the track cache's
// entries of station `index`. False when the worker was asked to stop before
// the station was whole: then it holds no list, and the cache keeps its old
// entries.
bool ScanStationInto(int32_t index, FolderStation& station);

struct TrackRecord;
// The record of the track file `path` (an 8-bit path that fits a record):
// its MPEG frames read for whether it is a track and how long, its tags for
// the rest; `name` is its title when the tags give none. None when the file
// holds no MPEG audio (`refused` then says so), when it could not be read at
// all (which may pass), or when the heap refuses.
TrackRecord* ScanTrackFile(const char* path, const char* name, bool* refused);

// The record of the track file `path`, which the track cache knows as
// `cacheName` in the station's entries: taken from the cache when `size` and
// `writeTime` are those it holds, else scanned (ScanTrackFile, `shownName`
// the title when the tags give none) and noted in the cache. None for a file
// that is not a track, as the cache or the sound library says.
TrackRecord* RecallOrScanTrack(int32_t station, const char* path, const char* cacheName,
                               const char* shownName, uint64_t size, uint64_t writeTime);

// The names of the plain files in `folder` (no trailing separator) that match
// "*" followed by `extension` (dot included), letter case aside, in
// enumeration order. The caller frees the list.
NameList ListFilesWithExtension(const char* folder, const char* extension);

// Frees every folder station's records and leaves the host's list variables
// empty; names, paths and saved tracks stay for the next build. The host
// reaches it through its patched list-freeing call.
void ReleaseFolderStations();
// Frees everything the slots own, names and paths too: for a second start-up
// and for putting the plug-in back into its just-loaded state.
void FreeFolderStationSlots();
