#pragma once

#include <cstdint>

#include "library/name_list.h"

// Builds the track list of folder station `index` from its .mp3 files, or
// from its playlist's entries.
void ScanStation(int32_t index);

struct TrackRecord;
// The record of the track file `path` (an 8-bit path that fits a record):
// opened as a stream, its tags and length read, closed again; `name` is its
// title when the tags give none. None when the sound library will not stream
// the file (`refused` then says so) or the heap refuses.
TrackRecord* ScanTrackFile(const char* path, const char* name, bool* refused);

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

// Whether `folder`, a separator and `name` fit a record's path, NUL included.
bool TrackPathFits(const char* folder, const char* name);
