// The kit on the real host: finds the host release and the load delta when the
// library is loaded; once the plug-in is built, checks every place it will
// change and, when all hold what the release holds, hooks the four call sites
// of the host's frame loop that raise the events.

#include <windows.h>

#include <cstdio>

#include "backends/win32/host_code_changes.h"
#include "backends/win32/host_code_writes.h"
#include "backends/win32/host_code_check.h"
#include "backends/win32/host_memory.h"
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

// Another plug-in loaded after this one may have changed, since the load
// check, what the start-up is about to change: then the plug-in stops before
// it has touched anything, and its log says why.
bool StartUpMayRun() {
    CodeSurprise surprise = {};
    if (LaterPlacesAsRemembered(&surprise)) return true;
    StopOnSurprise(surprise);
    WriteStartupLog();
    return false;
}

struct EventHook {
    HostCodePlaceId site;
    KitEvent* event;
    HookOrder order;
    bool (*mayRun)();  // asked before the handlers; none: they run
};

constexpr EventHook EventHooks[] = {
    {HostCodePlaceId::GraphicsInitSite, &GraphicsInitEvent, HookOrder::After, StartUpMayRun},
    {HostCodePlaceId::FrameProcessSite, &FrameProcessEvent, HookOrder::After, nullptr},
    {HostCodePlaceId::FrameDrawSite, &FrameDrawEvent, HookOrder::After, nullptr},
    // The plug-in gives its textures back while the host's renderer still exists.
    {HostCodePlaceId::GraphicsShutdownSite, &GraphicsShutdownEvent, HookOrder::Before, nullptr},
};
constexpr size_t EventHookCount = sizeof EventHooks / sizeof EventHooks[0];

HostCallTarget originalTargets[EventHookCount] = {};



// The host's callee runs with the plug-in's handlers on the side the event
// needs. The host calls it as a plain C function without arguments. Once the
// plug-in is off, only the callee runs (a hook another program chained to
// ours stays in place and still comes through here).
bool HandlersMayRun(const EventHook& hook) {
    return StartStatus.active && (hook.mayRun == nullptr || hook.mayRun());
}

template <size_t Index>
void HookedCall() {
    const EventHook& hook = EventHooks[Index];
    if (hook.order == HookOrder::Before && HandlersMayRun(hook)) RaiseEvent(*hook.event);
    originalTargets[Index]();
    if (hook.order == HookOrder::After && HandlersMayRun(hook)) RaiseEvent(*hook.event);
}

constexpr HostCallTarget HookedCalls[] = {&HookedCall<0>, &HookedCall<1>, &HookedCall<2>,
                                          &HookedCall<3>};
static_assert(sizeof HookedCalls / sizeof HookedCalls[0] == EventHookCount);

// Every place was checked before: each site holds a call to executable code,
// which the hook calls in its turn.
bool HookCallSite(size_t index) {
    const HostCodeAt site = HostCodeAddress(EventHooks[index].site, HostRelease());
    originalTargets[index] =
        reinterpret_cast<HostCallTarget>(CallTargetAt(uintptr_t(site.address) + HostLoadDelta()));
    return RedirectCall(site.address, reinterpret_cast<uintptr_t>(HookedCalls[index]));
}

// Whether the plug-in may start here; otherwise false, with the reason and
// its detail.
bool HostAcceptsThePlugin(char* reason, char* detail, size_t size) {
    if (HostReleaseRefusal(HostRelease(), reason, size, detail, size)) return false;
    if (GameFolderRefusal(reason, size, detail, size)) return false;
    return CheckHostCode(HostRelease(), HostLoadDelta(), reason, detail, size);
}

}  // namespace

void KitLoad() { FindHostImage(); }

namespace {

void ClaimAndHook() {
    switch (ClaimProcess()) {
    case ProcessClaim::Claimed:
        break;
    case ProcessClaim::TakenByAnotherCopy:
        MarkPluginOff("another copy of Jukelo already runs in this game: keep one jukelo.asi "
                      "only (look in the game folder and in scripts)");
        return;
    case ProcessClaim::Failed:
        MarkPluginOff("Jukelo could not tell whether another copy of it runs in this game: start "
                      "the game again, and if this stays, report it with this log");
        return;
    }
    char reason[PluginStatusTextSize];
    char detail[PluginStatusTextSize];
    if (!HostAcceptsThePlugin(reason, detail, sizeof reason)) {
        ReleaseProcessClaim();
        MarkPluginOff(reason, detail);
        return;
    }
    if (!PinInMemory()) {
        ReleaseProcessClaim();
        MarkPluginOff("Jukelo could not keep itself loaded: start the game again, and if this "
                      "stays, report it with this log");
        return;
    }
    MarkPluginActive();
    // From here on every write is checked against what the check just found.
    RememberEveryHostCodePlace(HostRelease());
    for (size_t i = 0; i < EventHookCount; ++i) {
        // A failed write has already undone every hook before it.
        if (!HookCallSite(i)) return;
    }
}

}  // namespace

void KitStart() {
    StartStartupLog();
    ClaimAndHook();
    // Off from the start, the plug-in never sees the graphics start-up that
    // writes its log: it writes it now, with the reason.
    if (!StartStatus.active) WriteStartupLog();
}
