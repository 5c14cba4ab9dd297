// Tick count and modules of the OS seam, answered by the simulated host.

#include <cstring>

#include "backends/sim/sim_host.h"
#include "core/platform.h"

uint32_t PlatformTickCount() { return Sim().tickCount; }

// A module the host knows but has not loaded yet answers null here; PlatformLoadLibrary sets the
// flag that makes it visible.
ModuleHandle PlatformGetModuleHandle(const char* name) {
    SimModule* module = SimFindModule(name);
    if (module == nullptr || !module->loaded) return nullptr;
    return reinterpret_cast<ModuleHandle>(module);
}

ModuleHandle PlatformLoadLibrary(const char* name) {
    SimModule* module = SimFindModule(name);
    if (module == nullptr) return nullptr;
    module->loaded = true;
    return reinterpret_cast<ModuleHandle>(module);
}

// The handle is cast back to its SimModule unchecked apart from null, so it must come from one of
// the two functions above.
ProcAddress PlatformGetProcAddress(ModuleHandle handle, const char* name) {
    if (handle == nullptr) return nullptr;
    auto* module = reinterpret_cast<SimModule*>(handle);
    for (const SimExport& entry : module->exports)
        if (entry.name == name) return entry.address;
    return nullptr;
}

void PlatformDebugText(const char* text) { Sim().lastDebugText = text; }

// The count goes up on every call, so only the call that finds it at 0 answers true.
bool PlatformFirstCopyInProcess() { return Sim().pluginCopies++ == 0; }
