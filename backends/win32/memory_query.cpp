/*
 * Asks VirtualQuery about the pages behind an address, so that a caller can test memory before
 * touching it. Both tests go through Query, which refuses uncommitted, no-access and guard pages.
 */
#include "backends/win32/memory_query.h"

#include <windows.h>

namespace {

bool Query(uintptr_t address, MEMORY_BASIC_INFORMATION* info) {
    if (VirtualQuery(reinterpret_cast<void*>(address), info, sizeof *info) == 0) return false;
    return info->State == MEM_COMMIT && (info->Protect & (PAGE_NOACCESS | PAGE_GUARD)) == 0;
}

}  // namespace

bool IsReadable(uintptr_t address, size_t size) {
    // The bytes may span regions of different protection; each is asked.
    const uintptr_t end = address + size;
    while (address < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (!Query(address, &info)) return false;
        // Goes on at the region's end: 4 bytes at 0x401FFE in a region ending at 0x402000 need a
        // second query there.
        address = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

bool IsExecutable(uintptr_t address) {
    MEMORY_BASIC_INFORMATION info = {};
    if (!Query(address, &info)) return false;
    constexpr DWORD Executable =
        PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (info.Protect & Executable) != 0;
}
