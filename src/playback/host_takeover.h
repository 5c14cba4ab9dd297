#pragma once

#include <cstdint>

// Redirects the host's list building and freeing to the plug-in and makes the
// host's user-track check answer 1. Made once, never undone while the plug-in
// runs. False when a write failed: the plug-in is then off and the host as it
// was.
bool InstallHostPatches();
// Scans every folder station again and publishes the current folder
// station's list to the host (station 0's while none is current).
void RebuildTrackLists();
// Scans one folder station again while the game runs (its folder changed):
// the host's list variables describe the new list in the same call, a track
// whose file is still there keeps playing, and a station whose track's file
// went goes on at the file now at its place.
void RescanStationInPlay(int32_t index);
