// Tick count and modules of the OS seam on Windows.

#include <windows.h>

#include <cstdio>

#include "core/platform.h"

uint32_t PlatformTickCount() { return GetTickCount(); }

ModuleHandle PlatformGetModuleHandle(const char* name) {
    return reinterpret_cast<ModuleHandle>(GetModuleHandleA(name));
}

ModuleHandle PlatformLoadLibrary(const char* name) {
    return reinterpret_cast<ModuleHandle>(LoadLibraryA(name));
}

ProcAddress PlatformGetProcAddress(ModuleHandle module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<ProcAddress>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

// A named object per process that lives as long as the process: the first
// copy makes it, a later copy finds it. Its handle is never closed.
void PlatformDebugText(const char* text) { OutputDebugStringA(text); }

bool PlatformFirstCopyInProcess() {
    char name[64];
    std::snprintf(name, sizeof name, "Local\\jukelo-first-%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE handle = CreateMutexA(nullptr, FALSE, name);
    if (handle == nullptr) return true;  // cannot tell: this copy's log stands alone
    if (GetLastError() != ERROR_ALREADY_EXISTS) return true;
    CloseHandle(handle);
    return false;
}
