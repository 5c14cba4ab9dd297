#pragma once

struct FolderStation;
struct TrackRecord;

// Frees a chain of records, following next, and their texts.
void FreeTrackRecords(TrackRecord* first);

// Frees the station's track records, their texts and their index, leaving no
// first track and a count of 0. The station's name and path stay.
void ReleaseTrackList(FolderStation& station);
