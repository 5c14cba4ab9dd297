#pragma once

struct FolderStation;
struct TrackRecord;

// Frees a chain of records, following next, and their texts.
void FreeTrackRecords(TrackRecord* first);

// Frees the station's track records, their texts and their index, leaving no
// first track and a count of 0. The station's name and path stay.
void ReleaseTrackList(FolderStation& station);

// Puts `from`'s list in `to`'s place (its records, index and shuffle order,
// and what the scan found of its playlist), freeing `to`'s list first;
// `from` is left with none.
void MoveTrackList(FolderStation& to, FolderStation& from);
