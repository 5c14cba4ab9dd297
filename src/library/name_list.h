#pragma once

#include <cstdint>

#include "core/platform.h"

// Names (not paths) of folder entries in the order the enumeration reported
// them, with the size and last write time the listing gave, kept in one
// growing block on the C heap.
struct EntryName {
    char text[PlatformMaxPath];
    uint64_t size;
    uint64_t writeTime;
};

struct NameList {
    EntryName* names = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// The entries that match `pattern` ("folder\*", "folder\*.mp3") and whose
// directory bit equals `folders`. A pattern that cannot be enumerated gives an
// empty list; when the heap refuses to grow the list, it ends there.
NameList ListEntries(const char* pattern, bool folders);
void FreeNameList(NameList& list);

// A heap copy of `folder` followed by `suffix`; none when the heap refuses.
char* JoinPath(const char* folder, const char* suffix);
