#pragma once

#include <cstdint>

struct FolderStation;
struct TrackRecord;

// Each folder station keeps its records by position in an index beside the
// linked list the host walks, so that the plug-in finds the record at an
// index in constant time however long the list is (the list is drawn and
// looked up every frame). The list itself stays exactly as the host reads it.
// The index is allocated when a list is scanned and freed when it is
// released, never in a frame; so is the order of the station's shuffle, which
// has one entry per track too.

// Makes the station's index and shuffle order match its list: an index of
// every record and a fresh order for a filled list, neither for an empty one.
// The scan calls it once the list is built, the release once the list is
// freed. When the heap refuses the index, or the list does not hold
// trackCount records, the station keeps no index and its lookups walk the
// list; when the heap refuses the order, the station shuffles without one.
void SyncTrackIndex(FolderStation& station);

// The record at `index` of the station's list: the first record for an index
// of 0 or less, none for trackCount or more.
TrackRecord* StationTrackAt(const FolderStation& station, int32_t index);
