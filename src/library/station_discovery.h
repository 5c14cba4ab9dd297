#pragma once

// Loads the settings, then fills the first folder-station slots from the
// sub-folders of mp3_stations (at most ten) and sets folderCount.
void DiscoverStations();
