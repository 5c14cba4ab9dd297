/*
 * Checks a linked list of track entries against an expected count, stopping at the first mismatch
 * with the reason in `why`; paths gathered before it stay in the result.
 */
#include "tests/win32/track_walk.h"

#include <cstring>

#include "tests/win32/host_functions.h"

TrackWalk WalkUserTracks(const void* first, int32_t count, const host::TrackEntryLayout& layout) {
    TrackWalk walk = {true, "", {}};
    const auto* entry = static_cast<const uint8_t*>(first);
    for (int32_t i = 0; i < count; ++i) {
        // With a count of 3, a null link after two entries reports "2 of 3".
        if (entry == nullptr || !IsReadable(entry, layout.nextOffset + sizeof(void*))) {
            walk.ok = false;
            walk.why = "the list ends after " + std::to_string(i) + " of " +
                       std::to_string(count) + " entries";
            return walk;
        }
        const char* path = reinterpret_cast<const char*>(entry + layout.pathOffset);
        const size_t length = strnlen(path, layout.pathSize);
        // strnlen gives pathSize when the field has no terminator.
        if (length == 0 || length == layout.pathSize) {
            walk.ok = false;
            walk.why = "entry " + std::to_string(i) + " holds no path of the host's size";
            return walk;
        }
        walk.paths.emplace_back(path, length);
        std::memcpy(&entry, entry + layout.nextOffset, sizeof entry);
    }
    // A count of 0 passes only with a null first pointer.
    if (entry != nullptr) {
        walk.ok = false;
        walk.why = "the list goes on past " + std::to_string(count) + " entries";
    }
    return walk;
}
