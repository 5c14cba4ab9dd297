// The kit on the real host: finds the host release and the load delta when the
// library is loaded; once the plug-in is built, checks every place it will
// change and, when all hold what the release holds, hooks the four call sites
// of the host's frame loop that raise the events.

#include <windows.h>

#include <cstdio>

#include "backends/win32/host_code_changes.h"
#include "backends/win32/host_code_check.h"
#include "backends/win32/host_memory.h"
#include "backends/win32/memory_query.h"
#include "backends/win32/plugin_instance.h"
#include "core/game_folder.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/plugin_status.h"
#include "core/release_refusal.h"
#include "core/startup_log.h"

namespace {

// Whether an event's handlers run after the host's own callee or before it.
enum class HookOrder { After, Before };

struct EventHook {
    HostCodePlaceId site;
    KitEvent* event;
    HookOrder order;
};

constexpr EventHook EventHooks[] = {
    {HostCodePlaceId::GraphicsInitSite, &GraphicsInitEvent, HookOrder::After},
    {HostCodePlaceId::FrameProcessSite, &FrameProcessEvent, HookOrder::After},
    {HostCodePlaceId::FrameDrawSite, &FrameDrawEvent, HookOrder::After},
    // The plug-in gives its textures back while the host's renderer still exists.
    {HostCodePlaceId::GraphicsShutdownSite, &GraphicsShutdownEvent, HookOrder::Before},
};
constexpr size_t EventHookCount = sizeof EventHooks / sizeof EventHooks[0];

uintptr_t loadDelta = 0;
int32_t hostRelease = 0;
uint32_t drawSpriteAddress = 0;
uint32_t drawRectAddress = 0;
HostCallTarget originalTargets[EventHookCount] = {};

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
// needs. The host calls it as a plain C function without arguments. Once the
// plug-in is off, only the callee runs (a hook another program chained to
// ours stays in place and still comes through here).
template <size_t Index>
void HookedCall() {
    const EventHook& hook = EventHooks[Index];
    if (hook.order == HookOrder::Before && StartStatus.active) RunCaught(*hook.event);
    originalTargets[Index]();
    if (hook.order == HookOrder::After && StartStatus.active) RunCaught(*hook.event);
}

constexpr HostCallTarget HookedCalls[] = {&HookedCall<0>, &HookedCall<1>, &HookedCall<2>,
                                          &HookedCall<3>};
static_assert(sizeof HookedCalls / sizeof HookedCalls[0] == EventHookCount);

// Every place was checked before: each site holds a call to executable code,
// which the hook calls in its turn.
bool HookCallSite(size_t index) {
    const HostCodeAt site = HostCodeAddress(EventHooks[index].site, hostRelease);
    originalTargets[index] =
        reinterpret_cast<HostCallTarget>(CallTargetAt(uintptr_t(site.address) + loadDelta));
    return RedirectCall(site.address, reinterpret_cast<uintptr_t>(HookedCalls[index]));
}

// The reason the plug-in does not start here, or none when it may.
const char* RefusalReason(char* text, size_t size) {
    if (const char* refusal = HostReleaseRefusal(hostRelease, text, size)) return refusal;
    if (const char* refusal = GameFolderRefusal()) return refusal;
    if (!CheckHostCode(hostRelease, loadDelta, text, size)) return text;
    return nullptr;
}

}  // namespace

void RunCaught(const KitEvent& event) {
    try {
        RaiseEvent(event);
    } catch (...) {
        TurnPluginOff("an error inside the plug-in stopped it; the host goes on without it");
    }
}

void TurnPluginOff(const char* reason) {
    UndoCodeChanges();
    MarkPluginOff(reason);
}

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
}

namespace {

void ClaimAndHook() {
    switch (ClaimProcess()) {
    case ProcessClaim::Claimed:
        break;
    case ProcessClaim::TakenByAnotherCopy:
        MarkPluginOff("another copy of the plug-in already runs in this process: this one stays off");
        return;
    case ProcessClaim::Failed:
        MarkPluginOff("the plug-in could not tell whether another copy runs in this process: it "
                      "stays off");
        return;
    }
    char text[sizeof StartStatus.reason];
    if (const char* reason = RefusalReason(text, sizeof text)) {
        ReleaseProcessClaim();
        MarkPluginOff(reason);
        return;
    }
    if (!PinInMemory()) {
        ReleaseProcessClaim();
        MarkPluginOff("the plug-in could not keep itself loaded: it stays off");
        return;
    }
    MarkPluginActive();
    for (size_t i = 0; i < EventHookCount; ++i) {
        // A failed write has already undone every hook before it.
        if (!HookCallSite(i)) return;
    }
}

}  // namespace

void KitStart() {
    ClaimAndHook();
    // Off from the start, the plug-in never sees the graphics start-up that
    // writes its log: it writes it now, with the reason.
    if (!StartStatus.active) WriteStartupLog();
}
