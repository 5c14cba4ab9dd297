/*
 * Puts one optional filter before malloc, calloc and realloc, so a refused request gives the same
 * null as an exhausted heap.
 */
#include "library/library_heap.h"

#include <cstdlib>
#include <cstring>

namespace {

LibraryAllocationFilter allocationFilter = nullptr;

bool Allowed(size_t size) { return allocationFilter == nullptr || allocationFilter(size); }

}  // namespace

void* LibraryAllocate(size_t size) {
    // malloc(0) may return null, which would look like a refusal, so 0 becomes 1.
    return Allowed(size) ? std::malloc(size == 0 ? 1 : size) : nullptr;
}

void* LibraryAllocateZeroed(size_t size) {
    return Allowed(size) ? std::calloc(1, size == 0 ? 1 : size) : nullptr;
}

// After a null answer the old block is still valid and still the caller's to free.
void* LibraryReallocate(void* block, size_t size) {
    return Allowed(size) ? std::realloc(block, size == 0 ? 1 : size) : nullptr;
}

char* LibraryCopyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(LibraryAllocate(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* LibraryCopyText(const char* text) { return LibraryCopyText(text, std::strlen(text)); }

void SetLibraryAllocationFilter(LibraryAllocationFilter filter) { allocationFilter = filter; }
