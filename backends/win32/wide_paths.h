#pragma once

// Wide paths and their 8-bit forms on Windows: the game folder and the files
// a playlist names are found by their wide names and reached by the 8-bit
// form that the host's sound library and the plug-in's paths take.

#include <windows.h>

#include <cstddef>

// The longest path the system hands out, with its terminator.
constexpr DWORD WidePathCapacity = 32768;
// Lifts the old length limit of the wide file functions for a drive path.
constexpr wchar_t LongPathPrefix[] = L"\\\\?\\";
constexpr size_t LongPathPrefixLength = 4;

// Work space for a path of any length the system gives, taken from the heap
// for one look or one opened file (start-up only, never a frame): as static
// arrays these would add their size to the plug-in's file.
struct WidePath {
    wchar_t* text;
    WidePath();
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;
    ~WidePath();
};

bool IsWideSeparator(wchar_t c);

// The 8-bit form of `wide` in the system's code page, only when it turns back
// into the same text: no letter became "?" or a look-alike.
bool ToAnsiExactly(const wchar_t* wide, char* out, int size);

// A drive path past the old limit is named with the prefix that lifts it.
const wchar_t* Prefixed(const wchar_t* path, wchar_t* out);

// The short form of `longPath` (WidePathCapacity units in `out`), where its
// volume gives short names; on a volume without them the answer is the long
// form again, which callers then refuse like the first. False when the path
// names nothing on the disk.
bool ToShortPath(const wchar_t* longPath, wchar_t* out);
