#pragma once

#include <cstdint>

struct TrackRecord;

// Makes folder station `index` current; an index of F or more does nothing.
void SelectStation(int32_t index);
// Moves to the neighbouring station of the whole table, with wrap.
void StepStation(int32_t delta);
// Closes the stream and moves to the next track in the direction trackStep,
// or through the station's shuffle (playback/shuffle_order.h).
void AdvanceTrack();
// Closes the open stream, if any. Nothing is saved.
void StopStream();
// Saves the open stream's position into the current station and closes it.
void LeaveStation();
// The record at `index` of the current folder station's list, or none.
TrackRecord* TrackAt(int32_t index);
// Position and length of the open stream in milliseconds; both 0 without one.
void GetStreamPosition(int32_t* currentMs, int32_t* totalMs);
