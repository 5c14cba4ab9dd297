#pragma once

#include "library/name_list.h"

// Loads the settings, then fills the first folder-station slots from the
// sub-folders and the playlist files (.m3u, .m3u8) of mp3_stations, at most
// ten in the order the folder lists them, and sets folderCount.
void DiscoverStations();
// The second half of DiscoverStations alone, without the settings: for tools
// that look at a game folder and must not write into it.
void FillFolderStations();

// Whether an entry of mp3_stations is a station: a folder other than "." and
// "..", or a playlist file.
bool IsStationEntry(const PlatformFindData& entry);

// The names of the direct sub-folders of `folder` (no trailing separator) in
// enumeration order, without "." and "..". The caller frees the list.
NameList ListSubfolders(const char* folder);

// Whether mp3_stations holds the folders and playlists this start found, in
// the same order (a listing of mp3_stations alone).
bool StationFoldersAsFound();
