#pragma once

// The stations folder is watched while the game runs. At most once a second a
// processed frame asks the platform's watch on mp3_stations whether anything
// in it changed (an ask reads nothing from the disk); when something did,
// the library worker compares every folder station's listing with what its
// last scan found, and scans again only the stations that differ, through
// the track cache. Station folders added or removed change nothing until the next
// start; the log says so once. The key RESCAN_STATIONS_KEY makes the same
// comparison at once, for a folder the platform cannot watch.

#include <cstdint>

inline constexpr uint32_t StationWatchIntervalMs = 1000;

// At the end of start-up: starts watching when there are folder stations.
void StartStationWatch();
void StopStationWatch();
// Whether the watch is open.
bool StationWatchRunning();
// Once per processed frame.
void ServiceStationWatch();
// Asks the library worker to compare every station's listing with its last
// scan and rescan those that differ, then write the track cache if it
// changed.
void RescanChangedStations();
// The worker found other station folders than the start: the log says once
// that they change nothing until the next start.
void NoteStationFoldersChanged();
