#pragma once

// The stations are watched while the game runs: at most once a second a
// processed frame asks the library worker to look (when it has nothing else
// to do), and the worker compares every folder station's listing with what
// its last scan found, and each playlist's directory entry with its last
// read, and scans again only the stations that differ, through the track
// cache. A look lists folders and reads no file, on the worker's thread.
// The system's change notifications are not used: under Wine they miss
// changes inside a station's folder, and under Wine through qemu-i386 a
// notification beside a second thread takes the process down. Station
// folders added or removed change nothing until the next start; the log says
// so once. The key RESCAN_STATIONS_KEY makes the same look at once.

#include <cstdint>

inline constexpr uint32_t StationWatchIntervalMs = 1000;

// At the end of start-up: starts watching when there are folder stations.
void StartStationWatch();
void StopStationWatch();
// Whether the stations are watched.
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
