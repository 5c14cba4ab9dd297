#include "playback/shuffle_draw.h"

#include <cstdlib>

int32_t UniformIndex(int32_t count, DrawFunction draw, uint32_t drawMax) {
    if (count <= 0) return 0;
    // The C library's rand gives as little as 0..32767 (the Windows one): a
    // plain remainder of one draw would never reach a track past that and
    // would favour the first tracks of any count that does not divide it.
    const uint64_t span = uint64_t(drawMax) + 1;
    const uint64_t range = span * span;
    const uint64_t limit = range - range % uint64_t(count);
    for (;;) {
        const uint64_t value = uint64_t(uint32_t(draw())) * span + uint32_t(draw());
        if (value < limit) return int32_t(value % uint64_t(count));
    }
}

int32_t ShuffleIndex(int32_t count) { return UniformIndex(count, std::rand, RAND_MAX); }
