#pragma once

// Before the plug-in writes a single byte, every place it will change must
// hold what the host release holds there (the table beside the host's
// addresses). One surprise and nothing is written.

#include <cstddef>
#include <cstdint>

// True when every place holds what `release` holds there. Otherwise false,
// with the first surprise in the player's words in `reason` and what the
// place holds in `detail` (each `size` bytes).
bool CheckHostCode(int32_t release, uintptr_t loadDelta, char* reason, char* detail, size_t size);

// The player's line for a place another program has changed: before the
// plug-in's load, or `whileRunning` (after the load check had passed).
void DescribeChangedPlace(const char* playerName, bool whileRunning, char* reason, size_t size);

// Where the call instruction at the absolute address `site` goes.
uintptr_t CallTargetAt(uintptr_t site);
