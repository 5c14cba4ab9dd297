// The kit on the real host: finds the host release and the load delta when the
// library is loaded.

#include <windows.h>

#include "backends/win32/host_memory.h"
#include "core/host_addresses.h"
#include "core/kit.h"

namespace {

struct ReleaseMarker {
    int32_t release;
    uint32_t address;
};

constexpr uint32_t ReleaseMarkerValue = 0x53E58955;
constexpr ReleaseMarker ReleaseMarkers[] = {
    {100, 0x5C1E70},
    {110, 0x5C2130},
    {120, 0x5C6FD0},
};
constexpr int32_t SupportedRelease = 100;

uintptr_t loadDelta = 0;
int32_t hostRelease = 0;

bool IsReadable(uintptr_t address, size_t size) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == 0) return false;
    if (info.State != MEM_COMMIT || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0)
        return false;
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    return address + size <= regionEnd;
}

int32_t DetectRelease() {
    for (const ReleaseMarker& marker : ReleaseMarkers) {
        const uintptr_t at = uintptr_t(marker.address) + loadDelta;
        if (IsReadable(at, 4) && *reinterpret_cast<const uint32_t*>(at) == ReleaseMarkerValue)
            return marker.release;
    }
    return 0;
}

}  // namespace

uintptr_t HostLoadDelta() {
    return loadDelta;
}

bool HostReleaseSupported() {
    return hostRelease == SupportedRelease;
}

void KitLoad() {
    loadDelta = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) - HostImageBase;
    hostRelease = DetectRelease();
}
