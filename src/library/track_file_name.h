#pragma once

#include "library/name_list.h"

// Whether `folder`, a separator and `name` fit a record's path, NUL included.
bool TrackPathFits(const char* folder, const char* name);

// The name under which a station's scan opens its listed .mp3 file `file` of
// `folder`: the file's own name where the code page spells it and the path
// fits a record, else its short name where that fits; none where neither
// reaches the file.
const char* TrackFileName(const char* folder, const EntryName& file);

// The name the track cache keeps a listed file under: the one it opens by,
// else its listed name.
inline const char* TrackCacheName(const char* folder, const EntryName& file) {
    const char* name = TrackFileName(folder, file);
    return name != nullptr ? name : file.text;
}

// Why a listed file reaches no track path: its name has letters the code page
// lacks and no short name stands in for it, or its path is too long.
enum class UnreachedFile { NoShortName, PathTooLong };
UnreachedFile WhyUnreached(const EntryName& file);
