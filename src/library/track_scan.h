#pragma once

#include <cstdint>

// Builds the track list of folder station `index` from its .mp3 files.
void ScanStation(int32_t index);
// Frees every folder station's name, path and records. The host reaches it
// through its patched list-freeing call.
void ReleaseFolderStations();
