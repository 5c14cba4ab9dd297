#include "playback/shuffle_order.h"

#include <utility>

#include "core/player_state.h"
#include "playback/shuffle_draw.h"

namespace {

bool HasOrder(const FolderStation& station) {
    return station.shuffleOrder != nullptr && station.shuffleCount == station.trackCount &&
           station.trackCount > 0;
}

// Draws positions [from, to) of the order anew, each arrangement equally
// likely.
void Shuffle(int32_t* order, int32_t from, int32_t to) {
    for (int32_t k = to - 1; k > from; --k)
        std::swap(order[k], order[from + ShuffleIndex(k - from + 1)]);
}

// A track other than `current`, at random: for a station without an order.
int32_t OtherTrackAtRandom(int32_t count, int32_t current) {
    if (current < 0 || current >= count) return ShuffleIndex(count);
    const int32_t other = ShuffleIndex(count - 1);
    return other >= current ? other + 1 : other;
}

// A new order with `first` at its start.
void StartShuffleAt(FolderStation& station, int32_t first) {
    int32_t* order = station.shuffleOrder;
    const int32_t count = station.shuffleCount;
    Shuffle(order, 0, count);
    station.shufflePosition = 0;
    station.shufflePlayedBeforeOrder = -1;
    for (int32_t k = 0; k < count; ++k) {
        if (order[k] == first) {
            std::swap(order[0], order[k]);
            return;
        }
    }
}

// The order used up: positions [0, keepFrom) and [keepFrom, count) are drawn
// anew, each part in its place (a keepFrom of 0 or count draws the whole).
// The new order never begins with the track that played last, the one before
// the kept part: that one swaps places with another of the first part at
// random, which keeps every order with another first track equally likely.
void DrawNextOrder(FolderStation& station, int32_t keepFrom) {
    int32_t* order = station.shuffleOrder;
    const int32_t count = station.shuffleCount;
    const int32_t firstPart = keepFrom > 0 && keepFrom < count ? keepFrom : count;
    const int32_t lastPlayed = order[firstPart - 1];
    Shuffle(order, 0, firstPart);
    Shuffle(order, firstPart, count);
    if (order[0] == lastPlayed && firstPart > 1)
        std::swap(order[0], order[1 + ShuffleIndex(firstPart - 1)]);
    station.shufflePosition = 0;
    station.shufflePlayedBeforeOrder = lastPlayed;
}

int32_t StepForward(FolderStation& station, int32_t keepFrom) {
    if (station.shufflePosition + 1 >= station.shuffleCount)
        DrawNextOrder(station, keepFrom);
    else
        ++station.shufflePosition;
    return station.shuffleOrder[station.shufflePosition];
}

}  // namespace

int32_t ShufflePositionOf(FolderStation& station, int32_t current) {
    if (!HasOrder(station)) return -1;
    const int32_t position = station.shufflePosition;
    if (position < 0 || position >= station.shuffleCount ||
        station.shuffleOrder[position] != current)
        StartShuffleAt(station, current);
    return station.shufflePosition;
}

int32_t NextShuffledTrack(FolderStation& station, int32_t current) {
    const int32_t count = station.trackCount;
    if (count <= 1) return 0;
    if (ShufflePositionOf(station, current) < 0) return OtherTrackAtRandom(count, current);
    return StepForward(station, count);
}

int32_t PreviousShuffledTrack(FolderStation& station, int32_t current) {
    const int32_t count = station.trackCount;
    if (count <= 1) return 0;
    const int32_t position = ShufflePositionOf(station, current);
    if (position < 0) return OtherTrackAtRandom(count, current);
    if (position == 0) return station.shuffleOrder[0];
    station.shufflePosition = position - 1;
    return station.shuffleOrder[position - 1];
}

int32_t PassOverShuffledTrack(FolderStation& station, int32_t current, int32_t runStart) {
    const int32_t count = station.trackCount;
    if (count <= 1) return 0;
    if (ShufflePositionOf(station, current) < 0) return OtherTrackAtRandom(count, current);
    const int32_t next = StepForward(station, runStart);
    // A run from the start of this order has passed over every file before
    // the one it reaches now; were that the track that ended the last order,
    // it would come straight back after the gone ones. It trades places with a later track of the
    // order instead: the pass still meets every file once, and the player
    // does not hear the same song twice in a row.
    int32_t* order = station.shuffleOrder;
    const int32_t position = station.shufflePosition;
    if (runStart == 0 && position > 0 && position + 1 < count &&
        next == station.shufflePlayedBeforeOrder) {
        std::swap(order[position], order[position + 1 + ShuffleIndex(count - position - 1)]);
        return order[position];
    }
    return next;
}
