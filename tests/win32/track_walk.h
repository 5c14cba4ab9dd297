#pragma once

// Walks a user-track list the way the host does: from the first entry along
// the next pointer at its offset, reading each path in place.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/win32/host_facts.h"

struct TrackWalk {
    bool ok;
    std::string why;
    std::vector<std::string> paths;
};

TrackWalk WalkUserTracks(const void* first, int32_t count, const host::TrackEntryLayout& layout);
