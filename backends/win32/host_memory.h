#pragma once

#include <cstdint>

struct KitEvent;

// Host addresses are for an image at HostImageBase; the kit finds the actual
// base at load and every read, write and call adds the difference.
uintptr_t HostLoadDelta();
bool HostReleaseSupported();  // the release every address of the host interface belongs to

// Points the call at the host address `site` to `target` (absolute) by its
// displacement, in one checked code write. A failed write turns the plug-in off.
bool RedirectCall(uint32_t site, uintptr_t target);

// Undoes every change the plug-in made to the host and records why it is off.
void TurnPluginOff(const char* reason);
// Raises the event; anything thrown inside turns the plug-in off instead of
// unwinding into the host's frames.
void RunCaught(const KitEvent& event);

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
