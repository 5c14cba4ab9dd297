// The kit on the real host: finds the host release and the load delta when the
// library is loaded, and on the one supported release hooks the four call
// sites of the host's frame loop that raise the events.

#include <windows.h>

#include <cstring>

#include "backends/win32/host_memory.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/plugin_status.h"
#include "core/release_refusal.h"
#include "core/startup_log.h"

namespace {

constexpr uint8_t CallOpcode = 0xE8;

// Whether an event's handlers run after the host's own callee or before it.
enum class HookOrder { After, Before };

struct EventHook {
    uint32_t callSite;  // release 100
    KitEvent* event;
    HookOrder order;
};

constexpr EventHook EventHooks[] = {
    {0x48D52F, &GraphicsInitEvent, HookOrder::After},
    {0x48E49B, &FrameProcessEvent, HookOrder::After},
    {0x48E126, &FrameDrawEvent, HookOrder::After},
    // The plug-in gives its textures back while the host's renderer still exists.
    {0x48D540, &GraphicsShutdownEvent, HookOrder::Before},
};
constexpr size_t EventHookCount = sizeof EventHooks / sizeof EventHooks[0];

uintptr_t loadDelta = 0;
int32_t hostRelease = 0;
uint32_t drawSpriteAddress = 0;
uint32_t drawRectAddress = 0;
HostCallTarget originalTargets[EventHookCount] = {};

bool IsReadable(uintptr_t address, size_t size) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == 0) return false;
    if (info.State != MEM_COMMIT || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0)
        return false;
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    return address + size <= regionEnd;
}

int32_t DetectRelease() {
    for (const HostReleaseMarker& marker : HostReleaseMarkers) {
        const uintptr_t at = uintptr_t(marker.address) + loadDelta;
        if (IsReadable(at, 4) && *reinterpret_cast<const uint32_t*>(at) == HostReleaseMarkerValue)
            return marker.release;
    }
    return 0;
}

void ResolveDrawAddresses() {
    for (const HostReleaseAddresses& entry : HostDrawAddressesByRelease) {
        if (entry.release != hostRelease) continue;
        drawSpriteAddress = entry.drawSprite;
        drawRectAddress = entry.drawRect;
    }
}

// The host's callee runs with the plug-in's handlers on the side the event
// needs. The host calls it as a plain C function without arguments.
template <size_t Index>
void HookedCall() {
    const EventHook& hook = EventHooks[Index];
    if (hook.order == HookOrder::Before) RaiseEvent(*hook.event);
    if (originalTargets[Index] != nullptr) originalTargets[Index]();
    if (hook.order == HookOrder::After) RaiseEvent(*hook.event);
}

constexpr HostCallTarget HookedCalls[] = {&HookedCall<0>, &HookedCall<1>, &HookedCall<2>,
                                          &HookedCall<3>};
static_assert(sizeof HookedCalls / sizeof HookedCalls[0] == EventHookCount);

// A site that does not hold a call is left alone: its event is never raised.
void HookCallSite(size_t index) {
    const uintptr_t site = uintptr_t(EventHooks[index].callSite) + loadDelta;
    if (!IsReadable(site, 5) || *reinterpret_cast<const uint8_t*>(site) != CallOpcode) return;
    int32_t displacement = 0;
    std::memcpy(&displacement, reinterpret_cast<const void*>(site + 1), sizeof displacement);
    originalTargets[index] = reinterpret_cast<HostCallTarget>(site + 5 + uintptr_t(displacement));
    PatchCall(EventHooks[index].callSite, HookedCalls[index]);
}

}  // namespace

uintptr_t HostLoadDelta() {
    return loadDelta;
}

bool HostReleaseSupported() {
    return hostRelease == SupportedHostRelease;
}

uint32_t HostDrawSpriteAddress() {
    return drawSpriteAddress;
}

uint32_t HostDrawRectAddress() {
    return drawRectAddress;
}

int32_t HostRelease() { return hostRelease; }

void KitLoad() {
    loadDelta = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) - HostImageBase;
    hostRelease = DetectRelease();
    ResolveDrawAddresses();
    // Only release 100 has every address of the host interface; on any other
    // the host runs as if the plug-in were absent, and the graphics start-up
    // that writes the log never comes: the log is written here.
    char text[sizeof StartStatus.reason];
    if (const char* refusal = HostReleaseRefusal(hostRelease, text, sizeof text)) {
        MarkPluginOff(refusal);
        WriteStartupLog();
        return;
    }
    MarkPluginActive();
    for (size_t i = 0; i < EventHookCount; ++i) HookCallSite(i);
}
