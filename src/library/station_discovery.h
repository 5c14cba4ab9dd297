#pragma once

#include "library/name_list.h"

// Loads the settings, then fills the first folder-station slots from the
// sub-folders of mp3_stations (at most ten) and sets folderCount.
void DiscoverStations();

// The names of the direct sub-folders of `folder` (no trailing separator) in
// enumeration order, without "." and "..". The caller frees the list.
NameList ListSubfolders(const char* folder);
