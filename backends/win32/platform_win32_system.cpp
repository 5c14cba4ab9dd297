// Tick count and modules of the OS seam on Windows.

#include <windows.h>

#include "core/platform.h"

uint32_t PlatformTickCount() {
    return GetTickCount();
}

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
