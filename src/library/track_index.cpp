#include "library/track_index.h"

#include <cstdlib>

#include "core/player_state.h"
#include "library/library_heap.h"
#include "library/track_record.h"

namespace {

void FreeTrackIndex(FolderStation& station) {
    std::free(station.trackIndex);
    station.trackIndex = nullptr;
    station.indexedCount = 0;
    std::free(station.shuffleOrder);
    station.shuffleOrder = nullptr;
    station.shuffleCount = 0;
    station.shufflePosition = 0;
    station.shufflePlayedBeforeOrder = -1;
}

// The shuffle's order of all the station's tracks, drawn when the shuffle
// first needs it. Without it the shuffle still works, with no memory
// of what it played (playback/shuffle_order.h).
void AllocateShuffleOrder(FolderStation& station) {
    auto* order =
        static_cast<int32_t*>(LibraryAllocate(size_t(station.trackCount) * sizeof(int32_t)));
    if (order == nullptr) return;
    for (int32_t k = 0; k < station.trackCount; ++k) order[k] = k;
    station.shuffleOrder = order;
    station.shuffleCount = station.trackCount;
    station.shufflePosition = -1;  // no shuffle drawn yet
    station.shufflePlayedBeforeOrder = -1;
}

// Whether the index describes the list the station holds now. A list put in
// place without the sync (none of ours is) is walked instead of misread.
bool IndexMatchesList(const FolderStation& station) {
    return station.trackIndex != nullptr && station.indexedCount == station.trackCount &&
           station.trackIndex[0] == station.firstTrack;
}

}  // namespace

void SyncTrackIndex(FolderStation& station) {
    FreeTrackIndex(station);
    if (station.firstTrack == nullptr || station.trackCount <= 0) return;
    AllocateShuffleOrder(station);
    auto* index = static_cast<TrackRecord**>(
        LibraryAllocate(size_t(station.trackCount) * sizeof(TrackRecord*)));
    if (index == nullptr) return;
    int32_t count = 0;
    TrackRecord* record = station.firstTrack;
    for (; record != nullptr && count < station.trackCount; record = record->next)
        index[count++] = record;
    if (record != nullptr || count != station.trackCount) {
        std::free(index);
        return;
    }
    station.trackIndex = index;
    station.indexedCount = count;
}

TrackRecord* StationTrackAt(const FolderStation& station, int32_t index) {
    if (index <= 0) return station.firstTrack;
    if (IndexMatchesList(station))
        return index < station.indexedCount ? station.trackIndex[index] : nullptr;
    TrackRecord* record = station.firstTrack;
    for (int32_t step = 0; step < index && record != nullptr; ++step) record = record->next;
    return record;
}
