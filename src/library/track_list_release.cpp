/*
 * Frees a station's track list or hands it to another station, moving or freeing the index and
 * shuffle order along with the records they describe.
 */
#include "library/track_list_release.h"

#include <cstdlib>

#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"

void FreeTrackRecords(TrackRecord* record) {
    while (record != nullptr) {
        // Read first, since the link is freed with its record.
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
    // With the list already emptied, this only frees the index and shuffle order; before the reset
    // it would walk freed records.
    SyncTrackIndex(station);
}

void MoveTrackList(FolderStation& to, FolderStation& from) {
    // `to` and `from` must differ, or this frees the list being moved.
    ReleaseTrackList(to);
    to.firstTrack = from.firstTrack;
    to.trackCount = from.trackCount;
    to.trackIndex = from.trackIndex;
    to.indexedCount = from.indexedCount;
    to.shuffleOrder = from.shuffleOrder;
    to.shuffleCount = from.shuffleCount;
    to.shufflePosition = from.shufflePosition;
    to.shufflePlayedBeforeOrder = from.shufflePlayedBeforeOrder;
    to.playlistSize = from.playlistSize;
    to.playlistWriteTime = from.playlistWriteTime;
    to.playlistWalk = from.playlistWalk;
    // `to` owns these blocks now; releasing `from` later must not free them again.
    from.firstTrack = nullptr;
    from.trackCount = 0;
    from.trackIndex = nullptr;
    from.indexedCount = 0;
    from.shuffleOrder = nullptr;
    from.shuffleCount = 0;
}
