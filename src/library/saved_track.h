#pragma once

struct FolderStation;

// A station's saved track kept by its file across a rescan or a release of
// its list. NoteSavedTrack, before the list goes, notes the file at
// savedTrackIndex (a station without such a record keeps the file noted
// before). FindSavedTrack, once the new list is built, points savedTrackIndex
// at that file again (where the list holds it more than once, at the copy
// nearest the index it stood at), its position kept. When the file is gone, the station
// goes on at the file that now stands at the same index, from its start, or
// at the first file when the list has become shorter than that.
void NoteSavedTrack(FolderStation& station);
void FindSavedTrack(FolderStation& station);
