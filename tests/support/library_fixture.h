#pragma once

// Helpers for the media library's tests: records that give their texts back,
// a watch on the library's heap requests, and a walk over a station's list
// that checks the list's links.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/player_state.h"
#include "library/track_record.h"

// A zero-filled record on the stack whose texts are freed at the end.
struct OwnedRecord {
    explicit OwnedRecord(const std::string& path);
    ~OwnedRecord();
    OwnedRecord(const OwnedRecord&) = delete;
    OwnedRecord& operator=(const OwnedRecord&) = delete;
    TrackRecord record;
};

// A text field as a test sees it: none or its bytes.
std::optional<std::string> TextOf(const char* field);

// Watches every heap request of the media library while it lives; can refuse
// requests to show what happens when the heap runs out.
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // Refuses every request larger than `size`.
    void RefuseAbove(size_t size);
    // Refuses the `nth` request (counting from 1) of exactly `size` bytes; 0
    // refuses all of them.
    void RefuseSize(size_t size, int nth);
    size_t LargestRequest() const;
};

// The station's records from firstTrack along next. Checks that the walk sees
// exactly trackCount records and that prev mirrors next.
std::vector<const TrackRecord*> WalkStation(const FolderStation& station);
// The file names (after the last separator) of a station's records.
std::vector<std::string> TrackFileNames(const FolderStation& station);
