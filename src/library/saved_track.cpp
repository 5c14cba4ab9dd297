#include "library/saved_track.h"

#include <cstdio>
#include <cstring>

#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"

void NoteSavedTrack(FolderStation& station) {
    if (station.savedTrackIndex < 0 || station.savedTrackIndex >= station.trackCount) return;
    const TrackRecord* record = StationTrackAt(station, station.savedTrackIndex);
    if (record == nullptr) return;
    std::snprintf(station.savedTrackPath, sizeof station.savedTrackPath, "%s", record->path);
}

void FindSavedTrack(FolderStation& station) {
    if (station.savedTrackPath[0] != '\0') {
        int32_t index = 0;
        for (const TrackRecord* record = station.firstTrack; record != nullptr;
             record = record->next, ++index) {
            if (std::strcmp(record->path, station.savedTrackPath) == 0) {
                station.savedTrackIndex = index;
                return;
            }
        }
        station.savedPositionMs = 0;
    }
    if (station.savedTrackIndex < 0 || station.savedTrackIndex >= station.trackCount) {
        station.savedTrackIndex = 0;
        station.savedPositionMs = 0;
    }
}
