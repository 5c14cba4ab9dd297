#pragma once

// Before the plug-in writes a single byte, every place it will change must
// hold what the host release holds there (the table beside the host's
// addresses). One surprise and nothing is written.

#include <cstddef>
#include <cstdint>

// True when every place holds what `release` holds there. Otherwise false,
// with the first surprise described in `reason`.
bool CheckHostCode(int32_t release, uintptr_t loadDelta, char* reason, size_t size);

// Where the call instruction at the absolute address `site` goes.
uintptr_t CallTargetAt(uintptr_t site);
