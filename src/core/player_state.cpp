/*
 * Sorts a station index by the current folder count: with 3 folders, 0..2 are folder stations,
 * 3..11 radio and 12 is off.
 */
#include "core/player_state.h"

#include "core/radio_tables.h"

int32_t RadioOffIndex() { return Player.folderCount + RadioStationCount; }

bool IsRadioOff() { return Player.currentStation == RadioOffIndex(); }

bool IsFolderStation(int32_t index) { return index >= 0 && index < Player.folderCount; }

bool IsRadioStation(int32_t index) {
    return index >= Player.folderCount && index < Player.folderCount + RadioStationCount;
}

FolderStation* CurrentFolderStation() {
    // Radio indices can lie past the ten slots, so the range is checked before indexing.
    if (!IsFolderStation(Player.currentStation)) return nullptr;
    return &Player.stations[Player.currentStation];
}

void ResetStations() {
    for (FolderStation& station : Player.stations) station = FolderStation{};
}
