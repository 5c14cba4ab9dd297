#include "playback/station_selection.h"

#include "core/player_state.h"
#include "library/track_record.h"

void SelectStation(int32_t) {}
void StepStation(int32_t) {}
void AdvanceTrack() {}
void StopStream() {}
void LeaveStation() {}

TrackRecord* TrackAt(int32_t index) {
    const FolderStation* station = CurrentFolderStation();
    if (station == nullptr) return nullptr;
    TrackRecord* record = station->firstTrack;
    for (int32_t step = 0; step < index && record != nullptr; ++step) record = record->next;
    return record;
}

void GetStreamPosition(int32_t* currentMs, int32_t* totalMs) {
    *currentMs = 0;
    *totalMs = 0;
    if (Player.stream != nullptr && Player.streamApi.AIL_stream_ms_position != nullptr)
        Player.streamApi.AIL_stream_ms_position(Player.stream, totalMs, currentMs);
}
