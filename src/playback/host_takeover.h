#pragma once

#include <cstdint>

// Redirects the host's list building and freeing to the plug-in and makes the
// host's user-track check answer 1. Made once, never undone while the plug-in
// runs. False when a write failed: the plug-in is then off and the host as it
// was.
bool InstallHostPatches();
// The host's list building: publishes the current folder station's list to
// the host (station 0's while none is current) and asks the library worker
// to scan every station again.
void RebuildTrackLists();
// Points the host's list variables at the current folder station's list, or
// station 0's while none is current.
void PublishShownStation();

struct FolderStation;
// Puts a station the library worker scanned into its slot, at a frame's
// start: the host's list variables describe the new list in the same call, a
// track whose file is still there keeps playing, and a station whose track's
// file went goes on at the file now at its place. Takes over the scanned
// list's records, index and order.
void InstallScannedStation(int32_t index, FolderStation& scanned);
