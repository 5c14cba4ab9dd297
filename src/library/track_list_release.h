#pragma once

struct FolderStation;

// Frees the station's track records and their texts, leaving no first track
// and a count of 0. The station's name and path stay.
void ReleaseTrackList(FolderStation& station);
