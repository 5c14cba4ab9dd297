// The host seam on the real host: variables and functions at their fixed
// addresses plus the load delta, called with the host's conventions.

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "backends/win32/host_code_changes.h"
#include "backends/win32/host_code_check.h"
#include "backends/win32/host_memory.h"
#include "core/calling_convention.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/plugin_status.h"

namespace {

template <typename T>
T& Variable(HostRole role) {
    return HostVariable<T>(HostAddress(role));
}

template <typename Function>
Function Function_(HostRole role) {
    return HostFunction<Function>(HostAddress(role));
}

// Every change is one code write whose result is checked: a failed one
// undoes everything the plug-in changed before and turns it off. Nothing is
// written on a release the plug-in is not built for, or once it is off.
bool WriteCode(uint32_t address, const void* bytes, size_t size) {
    if (!HostReleaseSupported() || !StartStatus.active) return false;
    if (ChangeCode(uintptr_t(address) + HostLoadDelta(), bytes, size)) return true;
    char reason[sizeof StartStatus.reason];
    std::snprintf(reason, sizeof reason,
                  "writing to the host's code at 0x%06X failed: every change was undone and the "
                  "plug-in is off",
                  unsigned(address));
    TurnPluginOff(reason);
    return false;
}

// The host calls two of the plug-in's functions in place of its own list
// routines. Each goes through a guard of its own that catches anything
// thrown, and that calls the host's routine again once the plug-in is off.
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
        try {
            call.handler();
            return;
        } catch (...) {
            TurnPluginOff("an error inside the plug-in stopped it; the host goes on without it");
        }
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

int32_t& HostScreenWidth() { return Variable<int32_t>(HostRole::ScreenWidth); }
int32_t& HostScreenHeight() { return Variable<int32_t>(HostRole::ScreenHeight); }
DriverHandle& HostDigitalDriver() { return Variable<DriverHandle>(HostRole::DigitalDriver); }
uint8_t& HostPaused() { return Variable<uint8_t>(HostRole::Paused); }
uint8_t& HostControlsDisabled() { return Variable<uint8_t>(HostRole::ControlsDisabled); }
TrackRecord*& HostUserTrackList() { return Variable<TrackRecord*>(HostRole::UserTrackList); }
int32_t& HostUserTrackCount() { return Variable<int32_t>(HostRole::UserTrackCount); }
int32_t& HostUserTrackIndex() { return Variable<int32_t>(HostRole::UserTrackIndex); }
StreamHandle& HostMusicStream() { return Variable<StreamHandle>(HostRole::MusicStream); }

bool PatchByte(uint32_t address, uint8_t value) {
    return WriteCode(address, &value, 1);
}

bool PatchBytes(uint32_t address, const uint8_t* bytes, size_t size) {
    return WriteCode(address, bytes, size);
}

bool RedirectCall(uint32_t site, uintptr_t target) {
    const uintptr_t at = uintptr_t(site) + HostLoadDelta();
    const auto displacement = uint32_t(target - (at + 5));
    return WriteCode(site + 1, &displacement, sizeof displacement);
}

bool PatchCall(uint32_t address, HostCallTarget function) {
    size_t slot = 0;
    GuardedCall* guard = GuardFor(address, &slot);
    if (guard == nullptr) {
        TurnPluginOff("the plug-in has no room for another redirected host call: it is off");
        return false;
    }
    if (guard->site == 0) {
        guard->original =
            reinterpret_cast<HostCallTarget>(CallTargetAt(uintptr_t(address) + HostLoadDelta()));
    }
    guard->site = address;
    guard->handler = function;
    return RedirectCall(address, reinterpret_cast<uintptr_t>(GuardedCallEntries[slot]));
}

uint8_t ReadCodeByte(uint32_t address) {
    return HostVariable<uint8_t>(address);
}

DictionaryHandle HostLoadTextureDictionary(const char* path) {
    return Function_<DictionaryHandle (*)(const char*)>(HostRole::LoadTextureDictionary)(path);
}

TextureHandle HostFindTexture(DictionaryHandle dictionary, const char* name) {
    return Function_<TextureHandle (*)(DictionaryHandle, const char*)>(HostRole::FindTexture)(
        dictionary, name);
}

void HostDestroyTextureDictionary(DictionaryHandle dictionary) {
    Function_<bool (*)(DictionaryHandle)>(HostRole::DestroyTextureDictionary)(dictionary);
}

void HostSetRenderState(int32_t state, uintptr_t value) {
    Function_<bool (*)(int32_t, uintptr_t)>(HostRole::SetRenderState)(state, value);
}

void HostDrawSprite(const HostSprite& sprite, const HostRect& rect, const RGBA& tint) {
    using DrawSprite = void(JK_THISCALL*)(const HostSprite*, const HostRect&, const RGBA&);
    HostFunction<DrawSprite>(HostDrawSpriteAddress())(&sprite, rect, tint);
}

void HostDrawRect(const HostRect& rect, const RGBA& colour) {
    HostFunction<void (*)(const HostRect&, const RGBA&)>(HostDrawRectAddress())(rect, colour);
}

void HostTextPresetA() { Function_<void (*)()>(HostRole::TextPresetA)(); }
void HostTextPresetB() { Function_<void (*)()>(HostRole::TextPresetB)(); }
void HostTextPresetC() { Function_<void (*)()>(HostRole::TextPresetC)(); }
void HostTextPresetD() { Function_<void (*)()>(HostRole::TextPresetD)(); }

void HostTextPresetColourA(const RGBA& colour) {
    Function_<void (*)(const RGBA*)>(HostRole::TextPresetColourA)(&colour);
}

void HostTextPresetNumberA(int16_t value) {
    Function_<void (*)(int16_t)>(HostRole::TextPresetNumberA)(value);
}

void HostTextPresetColourB(const RGBA& colour) {
    Function_<void (*)(const RGBA*)>(HostRole::TextPresetColourB)(&colour);
}

void HostTextPresetNumberB(int16_t value) {
    Function_<void (*)(int16_t)>(HostRole::TextPresetNumberB)(value);
}

void HostSetTextScale(float width, float height) {
    Function_<void (*)(float, float)>(HostRole::SetTextScale)(width, height);
}

void HostSetTextColour(const RGBA& colour) {
    Function_<void (*)(const RGBA*)>(HostRole::SetTextColour)(&colour);
}

void HostSetTextFade(float fade) {
    Function_<void (*)(float)>(HostRole::SetTextFade)(fade);
}

void HostTextAlignLeft() { Function_<void (*)()>(HostRole::TextAlignLeft)(); }
void HostTextAlignRight() { Function_<void (*)()>(HostRole::TextAlignRight)(); }

void HostAsciiToWide(const char* text, uint16_t* out) {
    Function_<void (*)(const char*, uint16_t*)>(HostRole::AsciiToWide)(text, out);
}

float HostGetTextWidth(const uint16_t* text, bool withSpacing) {
    return Function_<float (*)(const uint16_t*, bool)>(HostRole::GetTextWidth)(text, withSpacing);
}

void HostPrintText(float x, float y, const uint16_t* text) {
    Function_<void (*)(float, float, const uint16_t*)>(HostRole::PrintText)(x, y, text);
}
