#pragma once

#include <cstdint>

#include "core/platform.h"

// Names (not paths) of folder entries in the order the enumeration reported
// them, with the size and last write time the listing gave, kept in one
// growing block on the C heap.
// `text` is the name as the player reads it; `exact` and `shortName` say how
// the 8-bit file functions reach the entry (PlatformFindData).
struct EntryName {
    char text[PlatformMaxPath];
    uint64_t size;
    uint64_t writeTime;
    bool exact;
    char shortName[PlatformShortNameSize];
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

// The name by which the 8-bit file functions reach a listed entry: the name
// itself where it is exact, else its short name; none where neither is.
const char* HostNameOf(const char* name, bool exact, const char* shortName);
inline const char* HostNameOf(const EntryName& entry) {
    return HostNameOf(entry.text, entry.exact, entry.shortName);
}
inline const char* HostNameOf(const PlatformFindData& entry) {
    return HostNameOf(entry.name, entry.nameExact, entry.shortName);
}

// A heap copy of `folder` followed by `suffix`; none when the heap refuses.
char* JoinPath(const char* folder, const char* suffix);
