// The host seam's code writes on the real host, and the two redirected host
// calls that reach the plug-in.

#include "backends/win32/host_code_writes.h"

#include <cstdio>
#include <cstring>

#include "backends/win32/host_code_changes.h"
#include "backends/win32/host_code_check.h"
#include "backends/win32/host_memory.h"
#include "backends/win32/plugin_instance.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/plugin_status.h"
#include "core/startup_log.h"

namespace {

// A call is checked as its whole instruction; a routine's entry as its first
// six bytes, enough for any jump another program may have put there and for
// the plug-in's own longest write.
size_t PlaceSize(HostCodeExpect expect) { return expect == HostCodeExpect::RoutineEntry ? 6 : 5; }

void DescribeBytes(const uint8_t* bytes, size_t size, char* out, size_t outSize) {
    size_t used = 0;
    out[0] = '\0';
    for (size_t i = 0; i < size && used + 4 <= outSize; ++i)
        used += size_t(std::snprintf(out + used, outSize - used, i == 0 ? "%02X" : " %02X",
                                     bytes[i]));
}

}  // namespace

void StopOnSurprise(const CodeSurprise& surprise) {
    char reason[PluginStatusTextSize];
    char detail[PluginStatusTextSize];
    char found[32];
    char expected[32];
    DescribeChangedPlace(surprise.playerName, true, reason, sizeof reason);
    DescribeBytes(surprise.found, surprise.size, found, sizeof found);
    DescribeBytes(surprise.expected, surprise.size, expected, sizeof expected);
    std::snprintf(detail, sizeof detail, "%s at 0x%06X holds %s where %s %s", surprise.name,
                  unsigned(surprise.hostAddress), found,
                  surprise.ours ? "the plug-in left" : "the host held, when the plug-in loaded,",
                  expected);
    TurnPluginOff(reason, detail);
}

namespace {

// Every change is one checked code write: a place that no longer holds what
// it must, or a write the system refuses, undoes everything the plug-in
// changed before and turns it off. Nothing is written on a release the
// plug-in is not built for, or once it is off.
bool WriteCode(uint32_t address, const void* bytes, size_t size) {
    if (!HostReleaseSupported() || !StartStatus.active) return false;
    CodeSurprise surprise = {};
    switch (ChangeCode(uintptr_t(address) + HostLoadDelta(), bytes, size, &surprise)) {
    case CodeChange::Written:
        return true;
    case CodeChange::Surprise:
        StopOnSurprise(surprise);
        return false;
    case CodeChange::Failed:
        break;
    }
    char detail[PluginStatusTextSize];
    std::snprintf(detail, sizeof detail, "writing to the host's code at 0x%06X failed",
                  unsigned(address));
    TurnPluginOff("Windows did not let Jukelo change the game's code, so Jukelo stopped and gave "
                  "back what it had changed: start the game again, and if this stays, report it "
                  "with this log",
                  detail);
    return false;
}

// The host calls two of the plug-in's functions in place of its own list
// routines. Each goes through a guard of its own that calls the host's
// routine again once the plug-in is off.
struct GuardedCall {
    uint32_t site;
    HostCallTarget handler;
    HostCallTarget original;
};
constexpr size_t GuardedCallCapacity = 2;
GuardedCall guardedCalls[GuardedCallCapacity];

template <size_t Slot>
void RunGuardedCall() {
    const GuardedCall& call = guardedCalls[Slot];
    if (StartStatus.active) {
        call.handler();
        return;
    }
    if (call.original != nullptr) call.original();
}

constexpr HostCallTarget GuardedCallEntries[GuardedCallCapacity] = {&RunGuardedCall<0>,
                                                                    &RunGuardedCall<1>};

// The guard slot of a call site: the one it already has, or a free one.
GuardedCall* GuardFor(uint32_t site, size_t* slot) {
    for (size_t i = 0; i < GuardedCallCapacity; ++i) {
        if (guardedCalls[i].site == site || guardedCalls[i].site == 0) {
            *slot = i;
            return &guardedCalls[i];
        }
    }
    return nullptr;
}

}  // namespace

void RememberEveryHostCodePlace(int32_t release) {
    ForgetHostCode();
    for (const HostCodePlace& place : HostCodePlaces) {
        const HostCodeAt at = HostCodeAddress(place.id, release);
        // The event sites are changed once, at load; other kits chain to
        // them after that, which is no surprise.
        RememberHostCode(uintptr_t(at.address) + HostLoadDelta(), PlaceSize(place.expect),
                         at.address, place.name, place.playerName,
                         place.expect != HostCodeExpect::CallToCode);
    }
}

void TurnPluginOff(const char* reason, const char* detail) {
    // Off first: from here no handler runs and no code is written, so nothing
    // the stop does below can lead back here.
    const bool wasActive = StartStatus.active;
    MarkPluginOff(reason, detail);
    if (!wasActive) return;  // stopped before: given back then
    RaiseEvent(PluginStopEvent);
    // Whatever the plug-in's own part left, the host's music runs.
    SetHostMusicSilenced(false);
    CodeGiveBack code = {};
    UndoCodeChanges(&code);
    for (size_t i = 0; i < code.keptCount; ++i) {
        const CodeKept& kept = code.kept[i];
        // The return the first-byte way left on the music routine: whoever
        // changed the routine since saved it, and may put it back as the
        // routine's first byte.
        if (kept.hostAddress == HostAddress(HostRole::MusicService) && kept.oursFirstByte == 0xC3)
            StopGiveBack.hostMusicKeptSilent = true;
        else
            NoteChangedByOthers(kept.playerName);
    }
    // Nothing of this copy runs any more: another copy may take its place.
    ReleaseProcessClaim();
    NoteStopInStartupLog();
}

bool RedirectCall(uint32_t site, uintptr_t target) {
    const uintptr_t at = uintptr_t(site) + HostLoadDelta();
    const auto displacement = uint32_t(target - (at + 5));
    return WriteCode(site + 1, &displacement, sizeof displacement);
}

bool PatchByte(uint32_t address, uint8_t value) { return WriteCode(address, &value, 1); }

bool PatchBytes(uint32_t address, const uint8_t* bytes, size_t size) {
    return WriteCode(address, bytes, size);
}

bool PatchCall(uint32_t address, HostCallTarget function) {
    size_t slot = 0;
    GuardedCall* guard = GuardFor(address, &slot);
    if (guard == nullptr) {
        TurnPluginOff("Jukelo stopped after an error of its own; the game goes on without it: "
                      "please report it with this log",
                      "no room for another redirected host call");
        return false;
    }
    // The callee the host's call reaches now, while it still is the
    // release's: the guard calls it once the plug-in is off.
    const HostCallTarget original =
        guard->site == 0
            ? reinterpret_cast<HostCallTarget>(CallTargetAt(uintptr_t(address) + HostLoadDelta()))
            : guard->original;
    if (!RedirectCall(address, reinterpret_cast<uintptr_t>(GuardedCallEntries[slot])))
        return false;
    *guard = GuardedCall{address, function, original};
    return true;
}

uint8_t ReadCodeByte(uint32_t address) { return HostVariable<uint8_t>(address); }
