/*
 * Supports the media library's tests with records that free their own texts, a filter over the
 * library's allocations and a checked walk along a station's list. The filter is a plain function,
 * so its limits and counts sit in one file-level state that AllocationWatch resets when built;
 * only one watch can therefore live at a time.
 */
#include "tests/support/library_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/library_heap.h"

OwnedRecord::OwnedRecord(const std::string& path) : record{} {
    // Copying one byte less than the array keeps the zero fill's last byte as terminator; longer
    // paths are cut.
    std::strncpy(record.path, path.c_str(), sizeof record.path - 1);
}

OwnedRecord::~OwnedRecord() {
    std::free(record.title);
    std::free(record.artist);
    std::free(record.album);
}

std::optional<std::string> TextOf(const char* field) {
    // Keeps a missing text apart from an empty one.
    if (field == nullptr) return std::nullopt;
    return std::string(field);
}

namespace {

struct WatchState {
    size_t largest = 0;
    size_t refuseAbove = SIZE_MAX;
    size_t refuseSize = 0;
    int refuseNth = -1;  // -1 = none
    int seenOfSize = 0;
} watch;

bool Filter(size_t size) {
    // Recorded before any refusal, so LargestRequest also counts refused requests.
    if (size > watch.largest) watch.largest = size;
    if (size > watch.refuseAbove) return false;
    if (watch.refuseNth >= 0 && size == watch.refuseSize) {
        ++watch.seenOfSize;
        // After RefuseSize(64, 2) the first 64-byte request passes, the second fails and the third
        // passes again. Requests stopped by refuseAbove are not counted.
        if (watch.refuseNth == 0 || watch.seenOfSize == watch.refuseNth) return false;
    }
    return true;
}

}  // namespace

AllocationWatch::AllocationWatch() {
    watch = WatchState{};
    SetLibraryAllocationFilter(Filter);
}

AllocationWatch::~AllocationWatch() { SetLibraryAllocationFilter(nullptr); }

void AllocationWatch::RefuseAbove(size_t size) { watch.refuseAbove = size; }

void AllocationWatch::RefuseSize(size_t size, int nth) {
    watch.refuseSize = size;
    watch.refuseNth = nth;
    watch.seenOfSize = 0;
}

size_t AllocationWatch::LargestRequest() const { return watch.largest; }

std::vector<const TrackRecord*> WalkStation(const FolderStation& station) {
    std::vector<const TrackRecord*> records;
    const TrackRecord* previous = nullptr;
    for (const TrackRecord* record = station.firstTrack; record != nullptr; record = record->next) {
        EXPECT_EQ(record->prev, previous) << "prev does not mirror next";
        records.push_back(record);
        previous = record;
        // With trackCount 2 the walk stops at the fourth record, and the count check below then
        // fails instead of the loop running forever.
        if (records.size() > size_t(station.trackCount) + 1) break;  // a cycle
    }
    EXPECT_EQ(records.size(), size_t(station.trackCount));
    return records;
}

std::vector<std::string> TrackFileNames(const FolderStation& station) {
    std::vector<std::string> names;
    for (const TrackRecord* record : WalkStation(station)) {
        const std::string path = record->path;
        // Without a separator, npos + 1 wraps to 0 and the whole path is kept.
        names.push_back(path.substr(path.find_last_of("\\/") + 1));
    }
    return names;
}
