#pragma once

// The host's image as the kit found it at load: where it lies and which
// release it is. Every host address is for an image at HostImageBase; every
// read, write and call adds the difference.

#include <cstdint>

// Finds the load delta, the release and the release's drawing functions.
// Reads the host's memory, writes nothing.
void FindHostImage();

uintptr_t HostLoadDelta();
bool HostReleaseSupported();  // the release every address of the host interface belongs to

// The kit looks up the two drawing functions per release.
uint32_t HostDrawSpriteAddress();
uint32_t HostDrawRectAddress();

template <typename T>
T& HostVariable(uint32_t address) {
    return *reinterpret_cast<T*>(uintptr_t(address) + HostLoadDelta());
}

template <typename Function>
Function HostFunction(uint32_t address) {
    return reinterpret_cast<Function>(uintptr_t(address) + HostLoadDelta());
}
