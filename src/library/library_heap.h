#pragma once

#include <cstddef>

// Every block the media library keeps (names, paths, records, tag texts) or
// reads into comes from the C library's heap through these functions and is
// given back with free(). Each answers none when the heap refuses; callers
// then skip what the block was for.
void* LibraryAllocate(size_t size);
void* LibraryAllocateZeroed(size_t size);
void* LibraryReallocate(void* block, size_t size);
// A heap copy of the first `length` bytes of `text` with a NUL after them.
char* LibraryCopyText(const char* text, size_t length);
char* LibraryCopyText(const char* text);

// Lets a test watch every request and refuse some (answer false), to show
// what the library does when the heap runs out. None lets everything through.
using LibraryAllocationFilter = bool (*)(size_t size);
void SetLibraryAllocationFilter(LibraryAllocationFilter filter);
