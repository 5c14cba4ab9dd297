#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Folder stations made by hand, in the slots and the heap blocks exactly as
// discovery and the track scan leave them (malloc'ed records, strdup'ed
// texts), each track also declared as a catalog stream of the sound library.
// lengths[i][k] is the length of track k of station i.
void FillFolderStations(const std::vector<std::vector<int32_t>>& lengths);

// The path a hand-made track has, as the plug-in passes it to the library.
std::string FolderTrackPath(int32_t station, int32_t track);

// Start-up on a game folder without mp3_stations, then the stations by hand
// and station 0's list published to the host, as the rebuild leaves it.
void StartWithFolderStations(const std::vector<std::vector<int32_t>>& lengths);

// Frees what the slots hold and leaves them empty.
void FreeFolderStations();

#include "tests/support/plugin_fixture.h"

// A just-loaded plug-in whose hand-made stations are freed again at the end.
class FolderStationTest : public PluginTest {
protected:
    void TearDown() override {
        FreeFolderStations();
        PluginTest::TearDown();
    }
};

// Steps forward through the table until `index` is current, opening nothing
// on the way (no frame runs in between).
void StepTo(int32_t index);
// The open stream's position and length; 0 and 0 without one.
int32_t StreamPositionMs();
int32_t StreamLengthMs();

// A track file at `relative` under `dir` whose frames tell `lengthMs`,
// declared as a catalog stream of that length, so that the scan lists it and
// the sound library plays it: its path.
std::filesystem::path WriteTrack(const TempDir& dir, const std::string& relative,
                                 int32_t lengthMs);

// Real station folders under the game folder's mp3_stations, one track file
// per track (named t00.mp3, t01.mp3, ..., written by WriteTrack), so start-up
// discovers and scans them.
struct StationFolder {
    std::string name;
    std::vector<int32_t> lengths;
};
void MakeStationFolders(const TempDir& game, const std::vector<StationFolder>& stations);
