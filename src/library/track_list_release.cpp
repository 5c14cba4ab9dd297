#include "library/track_list_release.h"

#include <cstdlib>

#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"

void FreeTrackRecords(TrackRecord* record) {
    while (record != nullptr) {
        TrackRecord* next = record->next;
        std::free(record->album);
        std::free(record->artist);
        std::free(record->title);
        std::free(record);
        record = next;
    }
}

void ReleaseTrackList(FolderStation& station) {
    FreeTrackRecords(station.firstTrack);
    station.firstTrack = nullptr;
    station.trackCount = 0;
    SyncTrackIndex(station);
}
