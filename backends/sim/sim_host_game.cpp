// The host seam over the simulated host's memory.

#include "backends/sim/sim_host.h"
#include "core/host_addresses.h"
#include "core/host_game.h"

int32_t& HostScreenWidth() { return Sim().screenWidth; }
int32_t& HostScreenHeight() { return Sim().screenHeight; }
DriverHandle& HostDigitalDriver() { return Sim().digitalDriver; }
uint8_t& HostPaused() { return Sim().paused; }
uint8_t& HostControlsDisabled() { return Sim().controlsDisabled; }
TrackRecord*& HostUserTrackList() { return Sim().userTrackList; }
int32_t& HostUserTrackCount() { return Sim().userTrackCount; }
int32_t& HostUserTrackIndex() { return Sim().userTrackIndex; }
StreamHandle& HostMusicStream() { return Sim().musicStream; }

namespace {

// One write of the plug-in: refused as a page the system will not make
// writable (the kit then turns the plug-in off, having changed nothing), or
// made whole, with what stood there before the plug-in's first write kept.
bool WriteFromPlugin(uint32_t address, const uint8_t* bytes, size_t size) {
    SimHost& host = Sim();
    if (host.refusedWrites > 0 && address <= host.refuseWritesAt &&
        host.refuseWritesAt < address + size) {
        --host.refusedWrites;
        SimTurnPluginOff(
            "Windows did not let Jukelo change the game's code, so Jukelo stopped and gave back "
            "what it had changed: start the game again, and if this stays, report it with this "
            "log",
            "writing to the host's code failed");
        return false;
    }
    // The bytes around a write too, so that a turn-off can tell a whole
    // place from one another program has changed beside the plug-in's bytes.
    constexpr uint32_t Around = 8;
    for (uint32_t at = address - Around; at != address + uint32_t(size) + Around; ++at) {
        if (host.codeBeforePlugin.count(at) != 0) continue;
        const auto found = host.code.find(at);
        if (found != host.code.end()) host.codeBeforePlugin[at] = found->second;
    }
    for (size_t i = 0; i < size; ++i) {
        host.code[address + uint32_t(i)] = bytes[i];
        host.codeByPlugin[address + uint32_t(i)] = bytes[i];
    }
    ++host.patchWrites;
    return true;
}

// Points the call at `address` to `function`: the displacement is what a
// 32-bit host would hold; the simulated host keeps the real target beside it.
// The opcode is the host's own.
bool RedirectSimCall(uint32_t address, HostCallTarget function) {
    const auto target = uint32_t(reinterpret_cast<uintptr_t>(function));
    const uint32_t displacement = target - (address + 5);
    uint8_t bytes[4];
    for (uint32_t i = 0; i < 4; ++i) bytes[i] = uint8_t(displacement >> (8 * i));
    SimHost& host = Sim();
    const HostCallTarget before = host.callTargets[address];
    if (!WriteFromPlugin(address + 1, bytes, sizeof bytes)) return false;
    if (host.callTargetsBeforePlugin.count(address) == 0)
        host.callTargetsBeforePlugin[address] = before;
    host.callTargets[address] = function;
    return true;
}

// The gate the host's call of its music routine reaches once redirected.
void SimMusicGate() {
    const SimHost& host = Sim();
    if (!host.musicSilenced && host.musicGateCallee != nullptr) host.musicGateCallee();
}

}  // namespace

bool PatchByte(uint32_t address, uint8_t value) { return WriteFromPlugin(address, &value, 1); }

bool PatchBytes(uint32_t address, const uint8_t* bytes, size_t size) {
    return WriteFromPlugin(address, bytes, size);
}

bool PatchCall(uint32_t address, HostCallTarget function) {
    return RedirectSimCall(address, function);
}

uint8_t ReadCodeByte(uint32_t address) {
    auto found = Sim().code.find(address);
    return found == Sim().code.end() ? 0 : found->second;
}

HostMusicCalls FindHostMusicCalls() {
    HostMusicCalls calls = {};
    const uint32_t routine = HostAddress(HostRole::MusicService);
    const uint32_t known =
        HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address;
    for (const auto& [at, byte] : Sim().code) {
        if (byte != 0xE8 && byte != 0xE9) continue;
        const uint32_t target = SimReadCodeWord32(at + 1) + at + 5;
        if (target != routine) continue;
        ++calls.count;
        if (at != known && calls.otherSite == 0) calls.otherSite = at;
    }
    calls.searched = true;
    return calls;
}

bool GateHostMusicCall(uint32_t site) {
    SimHost& host = Sim();
    const HostCallTarget now = host.callTargets[site];
    if (now != SimMusicGate) host.musicGateCallee = now;
    return RedirectSimCall(site, SimMusicGate);
}

void SetHostMusicSilenced(bool silenced) { Sim().musicSilenced = silenced; }
bool HostMusicSilenced() { return Sim().musicSilenced; }
