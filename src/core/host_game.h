#pragma once

// The host seam: every role the plug-in uses in the host, by role name.
// Variables are typed references; functions take what the display needs.
// One definition per backend: the real host at its fixed addresses, or the
// simulated host.

#include <cstddef>
#include <cstdint>

#include "core/host_types.h"

struct TrackRecord;

// Host variables.
int32_t& HostScreenWidth();
int32_t& HostScreenHeight();
DriverHandle& HostDigitalDriver();   // none = no digital driver
uint8_t& HostPaused();               // 1 while the host is paused
uint8_t& HostControlsDisabled();     // 1 disables the host's player controls
TrackRecord*& HostUserTrackList();   // first record of the user-track list
int32_t& HostUserTrackCount();
int32_t& HostUserTrackIndex();
StreamHandle& HostMusicStream();     // none = no host music stream

// Code writes. Addresses are host addresses at HostImageBase; the backend
// adds the load delta and lifts the page protection for the write. Each write
// is made whole or not at all and says which. A write that fails turns the
// plug-in off: every change it made to the host is undone first.
using HostCallTarget = void (*)();
bool PatchByte(uint32_t address, uint8_t value);
bool PatchBytes(uint32_t address, const uint8_t* bytes, size_t size);
// Points the call instruction at `address` to `function` by rewriting its
// 4 displacement bytes; the opcode stays.
bool PatchCall(uint32_t address, HostCallTarget function);
uint8_t ReadCodeByte(uint32_t address);

// The host's music routine, held silent through its call. Reads the host's
// code only: every call of the routine (or jump to it) in the host's code
// sections.
HostMusicCalls FindHostMusicCalls();
// Points the host's call at `site` of its music routine to the backend's
// gate, in one checked code write, at graphics start-up: the gate calls the
// routine with the host's own music object unless the host's music is
// silenced. From then on the routine's own bytes are none of the plug-in's
// business: another program may hook it.
bool GateHostMusicCall(uint32_t site);
// What the gate does: a flag of the plug-in, never a host byte.
void SetHostMusicSilenced(bool silenced);
bool HostMusicSilenced();

// The game directory (ending in a separator) followed by `relative`, in one
// shared buffer that the next call reuses. Empty when the directory is unknown.
const char* GamePath(const char* relative);

// Display functions.
DictionaryHandle HostLoadTextureDictionary(const char* path);
TextureHandle HostFindTexture(DictionaryHandle dictionary, const char* name);
void HostDestroyTextureDictionary(DictionaryHandle dictionary);
void HostSetRenderState(int32_t state, uintptr_t value);
void HostDrawSprite(const HostSprite& sprite, const HostRect& rect, const RGBA& tint);
void HostDrawRect(const HostRect& rect, const RGBA& colour);
void HostTextPresetA();
void HostTextPresetB();
void HostTextPresetC();
void HostTextPresetD();
void HostTextPresetColourA(const RGBA& colour);
void HostTextPresetNumberA(int16_t value);
void HostTextPresetColourB(const RGBA& colour);
void HostTextPresetNumberB(int16_t value);
void HostSetTextScale(float width, float height);
void HostSetTextColour(const RGBA& colour);
void HostSetTextFade(float fade);
void HostTextAlignLeft();
void HostTextAlignRight();
void HostAsciiToWide(const char* text, uint16_t* out);
float HostGetTextWidth(const uint16_t* text, bool withSpacing);
void HostPrintText(float x, float y, const uint16_t* text);

// The host release the plug-in found in the running program; 0 when it found
// none it knows.
int32_t HostRelease();
