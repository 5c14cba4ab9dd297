// The host seam over the simulated host's memory.

#include "backends/sim/sim_host.h"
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

bool PatchByte(uint32_t address, uint8_t value) {
    Sim().code[address] = value;
    ++Sim().patchWrites;
    return true;
}

bool PatchBytes(uint32_t address, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) Sim().code[address + uint32_t(i)] = bytes[i];
    ++Sim().patchWrites;
    return true;
}

bool PatchCall(uint32_t address, HostCallTarget function) {
    // The displacement is what a 32-bit host would hold; the simulated host
    // keeps the real target beside it. The opcode is the host's own.
    const auto target = uint32_t(reinterpret_cast<uintptr_t>(function));
    const uint32_t displacement = target - (address + 5);
    for (uint32_t i = 0; i < 4; ++i) Sim().code[address + 1 + i] = uint8_t(displacement >> (8 * i));
    Sim().callTargets[address] = function;
    ++Sim().patchWrites;
    return true;
}

uint8_t ReadCodeByte(uint32_t address) {
    auto found = Sim().code.find(address);
    return found == Sim().code.end() ? 0 : found->second;
}
