#pragma once

#include <cstdint>

struct FolderStation;

// A shuffled station plays its tracks in an order drawn for it, kept in its
// slot, so each station keeps its own shuffle while another plays. No track
// comes again until every track of the station has had its turn; then a new
// order is drawn, which never begins with the track that played last.
// Previous goes back through the order. A shuffle starts from the track that
// plays when the order does not hold it where the station stands (shuffle just
// turned on, a track chosen in the list or stepped to in order, a new list).
// A station whose order the heap refused draws every next track anew, never
// the one playing.

// The track after `current` in the station's shuffle.
int32_t NextShuffledTrack(FolderStation& station, int32_t current);

// The track before `current` in this shuffle; `current` itself at the start
// of the shuffle, which remembers nothing of the orders before it.
int32_t PreviousShuffledTrack(FolderStation& station, int32_t current);

// Where `current` stands in the station's shuffle, starting a shuffle from it
// first if need be; -1 for a station without an order.
int32_t ShufflePositionOf(FolderStation& station, int32_t current);

// The track after `current` when `current` could not be opened and a run of
// such files began at position `runStart` of the shuffle. As
// NextShuffledTrack, except when the order is used up: the files of the run
// go to the end of the new order, behind the tracks not yet tried, so that
// the run meets every track once before any twice. Nor does a run from the
// start of an order land on the track that ended the order before, while a
// later track is left to trade places with.
int32_t PassOverShuffledTrack(FolderStation& station, int32_t current, int32_t runStart);
