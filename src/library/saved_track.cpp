#include "library/saved_track.h"

#include <cstdio>
#include <cstring>

#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"

namespace {

int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

}  // namespace

void NoteSavedTrack(FolderStation& station) {
    if (station.savedTrackIndex < 0 || station.savedTrackIndex >= station.trackCount) return;
    const TrackRecord* record = StationTrackAt(station, station.savedTrackIndex);
    if (record == nullptr) return;
    std::snprintf(station.savedTrackPath, sizeof station.savedTrackPath, "%s", record->path);
}

void FindSavedTrack(FolderStation& station) {
    if (station.savedTrackPath[0] != '\0') {
        // A playlist may name one file more than once: the copy nearest the
        // index the station stood at is the one it plays on from, so a rescan
        // never sends it back to an earlier copy.
        int32_t found = -1;
        int32_t index = 0;
        for (const TrackRecord* record = station.firstTrack; record != nullptr;
             record = record->next, ++index) {
            if (std::strcmp(record->path, station.savedTrackPath) != 0) continue;
            if (found < 0 ||
                Distance(index, station.savedTrackIndex) < Distance(found, station.savedTrackIndex))
                found = index;
        }
        if (found >= 0) {
            station.savedTrackIndex = found;
            return;
        }
        station.savedPositionMs = 0;
    }
    if (station.savedTrackIndex < 0 || station.savedTrackIndex >= station.trackCount) {
        station.savedTrackIndex = 0;
        station.savedPositionMs = 0;
    }
}
