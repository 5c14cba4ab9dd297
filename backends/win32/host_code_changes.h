#pragma once

// Every change the plug-in makes to the host's code, with the bytes it
// replaced, so that all of them can be undone together.

#include <cstddef>
#include <cstdint>

// Writes `size` bytes (at most 8) at the absolute address `at` in one code
// write. The first change of a place keeps the bytes it replaced. False, with
// nothing written, when the write failed or no room is left to remember it.
bool ChangeCode(uintptr_t at, const void* bytes, size_t size);

// Gives every changed place back the bytes it held before the plug-in's first
// change, the latest place first. A place that no longer holds what the
// plug-in wrote there (another program changed it since, perhaps chaining to
// the plug-in) is left alone: undoing it would cut the other program out.
void UndoCodeChanges();
