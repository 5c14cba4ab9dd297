#include "backends/win32/code_write.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// A write of at most a page touches at most two pages.
constexpr size_t MaxPages = 2;

uintptr_t PageSize() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// VirtualProtect reports the old protection of the first page only, so each
// page is lifted and restored on its own.
void RestorePages(const uintptr_t* pages, const DWORD* protections, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        DWORD unused = 0;
        VirtualProtect(reinterpret_cast<void*>(pages[i]), 1, protections[i], &unused);
    }
}

}  // namespace

bool WriteCodeBytes(void* target, const void* bytes, size_t size) {
    const uintptr_t pageSize = PageSize();
    if (size == 0 || size > pageSize) return false;
    const auto start = reinterpret_cast<uintptr_t>(target);
    const uintptr_t firstPage = start & ~(pageSize - 1);
    const uintptr_t lastPage = (start + size - 1) & ~(pageSize - 1);

    uintptr_t pages[MaxPages] = {};
    DWORD protections[MaxPages] = {};
    size_t lifted = 0;
    for (uintptr_t page = firstPage; page <= lastPage; page += pageSize) {
        if (!VirtualProtect(reinterpret_cast<void*>(page), 1, PAGE_EXECUTE_READWRITE,
                            &protections[lifted])) {
            RestorePages(pages, protections, lifted);
            return false;
        }
        pages[lifted++] = page;
    }
    std::memcpy(target, bytes, size);
    RestorePages(pages, protections, lifted);
    FlushInstructionCache(GetCurrentProcess(), target, size);
    return true;
}
