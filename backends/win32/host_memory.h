#pragma once

#include <cstdint>

// Host addresses are for an image at HostImageBase; the kit finds the actual
// base at load and every read, write and call adds the difference.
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
