#pragma once

// The places of the host's code the plug-in may change, as the load check
// found them. Every change is checked in the same step against what must
// stand there at that moment: the release's bytes before the plug-in's first
// change, the plug-in's own last bytes after it. So a place another program
// has changed in the meantime is never written over.

#include <cstddef>
#include <cstdint>

// At most this many bytes make one place.
inline constexpr size_t HostCodePlaceMaxSize = 8;

// Remembers the `size` bytes at the absolute address `at` as the host holds
// them now; `name` and `playerName` describe the place for the log. A place
// `changedLater` is one the plug-in changes after its load (at graphics
// start-up or while the game runs), not only at its load.
void RememberHostCode(uintptr_t at, size_t size, uint32_t hostAddress, const char* name,
                      const char* playerName, bool changedLater);

enum class CodeChange {
    Written,
    // The place no longer holds what the plug-in left there or found there:
    // nothing was written.
    Surprise,
    // The place was never remembered, or the system refused the write:
    // nothing was written.
    Failed,
};

// What a surprise found, for the log.
struct CodeSurprise {
    uint32_t hostAddress;
    const char* name;
    const char* playerName;
    size_t size;
    bool ours;  // `expected` is what the plug-in wrote, not what it found
    uint8_t expected[HostCodePlaceMaxSize];
    uint8_t found[HostCodePlaceMaxSize];
};

// Writes `size` bytes at the absolute address `at`, inside one remembered
// place, when the whole place still holds what it must.
CodeChange ChangeCode(uintptr_t at, const void* bytes, size_t size, CodeSurprise* surprise);

// Whether every place changed later still holds what it must; otherwise
// false, with the first that does not in `surprise`.
bool LaterPlacesAsRemembered(CodeSurprise* surprise);

// A place the plug-in changed and could not give back.
struct CodeKept {
    uint32_t hostAddress;
    const char* playerName;
    uint8_t oursFirstByte;  // the first byte the plug-in had left there
};
struct CodeGiveBack {
    static constexpr size_t Capacity = 16;
    CodeKept kept[Capacity];
    size_t keptCount;
};

// Gives every changed place back the bytes the host held there, the latest
// place first. A place that no longer holds what the plug-in wrote there
// (another program changed it since, perhaps chaining to the plug-in) is left
// alone: undoing it would cut the other program out. Such places, and places
// the system would not let it write, are listed in `giveBack`.
void UndoCodeChanges(CodeGiveBack* giveBack = nullptr);

// The place at the absolute address `at` is no longer the plug-in's to watch:
// it will not write there again, so a change there by another program is no
// surprise at a later start-up.
void StopWatchingHostCode(uintptr_t at);

// Forgets every place (for a start-up that checks them again).
void ForgetHostCode();
