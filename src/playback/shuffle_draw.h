#pragma once

#include <cstdint>

// A draw of the generator: 0 to its largest value, as the C library's rand
// gives them.
using DrawFunction = int (*)();

// An index from 0 to count - 1, each equally likely, from draws of `draw`
// whose largest value is `drawMax`. Two draws make one number of up to 62
// bits, and a number from the uneven top of that range is drawn again, so
// every index can come up, however far past `drawMax` the count goes. A
// count of 0 or less gives 0.
int32_t UniformIndex(int32_t count, DrawFunction draw, uint32_t drawMax);

// The shuffle's next track of a station of `count` tracks, from the C
// library's generator (seeded once per start-up).
int32_t ShuffleIndex(int32_t count);
