/*
 * Measures how far the running executable lies from HostImageBase, reads marker words at the
 * shifted addresses to tell its release, and picks that release's two drawing addresses.
 * FindHostImage keeps this order because each step needs the result before it.
 */
#include <windows.h>

#include "backends/win32/host_memory.h"
#include "backends/win32/memory_query.h"
#include "core/host_addresses.h"
#include "core/host_game.h"

namespace {

uintptr_t loadDelta = 0;
int32_t hostRelease = 0;
uint32_t drawSpriteAddress = 0;
uint32_t drawRectAddress = 0;

int32_t DetectRelease() {
    for (const HostReleaseMarker& marker : HostReleaseMarkers) {
        const uintptr_t at = uintptr_t(marker.address) + loadDelta;
        if (IsReadable(at, 4) && *reinterpret_cast<const uint32_t*>(at) == HostReleaseMarkerValue)
            return marker.release;
    }
    return 0;
}

// A release without an entry leaves both addresses at zero.
void ResolveDrawAddresses() {
    for (const HostReleaseAddresses& entry : HostDrawAddressesByRelease) {
        if (entry.release != hostRelease) continue;
        drawSpriteAddress = entry.drawSprite;
        drawRectAddress = entry.drawRect;
    }
}

}  // namespace

void FindHostImage() {
    // Unsigned: an image loaded below HostImageBase gives a wrapped delta, which still lands right
    // when added to an address.
    loadDelta = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) - HostImageBase;
    hostRelease = DetectRelease();
    ResolveDrawAddresses();
}

uintptr_t HostLoadDelta() { return loadDelta; }
bool HostReleaseSupported() { return hostRelease == SupportedHostRelease; }
uint32_t HostDrawSpriteAddress() { return drawSpriteAddress; }
uint32_t HostDrawRectAddress() { return drawRectAddress; }
int32_t HostRelease() { return hostRelease; }
