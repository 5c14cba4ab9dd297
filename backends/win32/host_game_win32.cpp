// The host seam on the real host: variables and functions at their fixed
// addresses plus the load delta, called with the host's conventions.

#include <windows.h>

#include "backends/win32/host_memory.h"
#include "core/calling_convention.h"
#include "core/host_addresses.h"
#include "core/host_game.h"

namespace {

// The reference points into the host's own memory, so assigning through it changes the host's
// variable. Nothing checks T against the role: a type wider than the variable would also overwrite
// its neighbours.
template <typename T>
T& Variable(HostRole role) {
    return HostVariable<T>(HostAddress(role));
}

// The Function type alone decides how arguments are passed and the result is read. A wrong
// signature still compiles, and then fails at the call.
template <typename Function>
Function Function_(HostRole role) {
    return HostFunction<Function>(HostAddress(role));
}

}  // namespace

int32_t& HostScreenWidth() { return Variable<int32_t>(HostRole::ScreenWidth); }
int32_t& HostScreenHeight() { return Variable<int32_t>(HostRole::ScreenHeight); }
DriverHandle& HostDigitalDriver() { return Variable<DriverHandle>(HostRole::DigitalDriver); }
uint8_t& HostPaused() { return Variable<uint8_t>(HostRole::Paused); }
uint8_t& HostControlsDisabled() { return Variable<uint8_t>(HostRole::ControlsDisabled); }
// A reference to the list pointer itself, so a caller can put another list in its place as well as
// read the present one.
TrackRecord*& HostUserTrackList() { return Variable<TrackRecord*>(HostRole::UserTrackList); }
int32_t& HostUserTrackCount() { return Variable<int32_t>(HostRole::UserTrackCount); }
int32_t& HostUserTrackIndex() { return Variable<int32_t>(HostRole::UserTrackIndex); }
StreamHandle& HostMusicStream() { return Variable<StreamHandle>(HostRole::MusicStream); }

// The plain function types here and below name no calling convention, so they take the compiler's
// default; a build option that changes that default would break these calls.
DictionaryHandle HostLoadTextureDictionary(const char* path) {
    return Function_<DictionaryHandle (*)(const char*)>(HostRole::LoadTextureDictionary)(path);
}

TextureHandle HostFindTexture(DictionaryHandle dictionary, const char* name) {
    return Function_<TextureHandle (*)(DictionaryHandle, const char*)>(HostRole::FindTexture)(
        dictionary, name);
}

// The host's bool result is dropped, so a caller does not learn of a failure.
void HostDestroyTextureDictionary(DictionaryHandle dictionary) {
    Function_<bool (*)(DictionaryHandle)>(HostRole::DestroyTextureDictionary)(dictionary);
}

// The value is as wide as a pointer, so one parameter can carry a number or an address. The host's
// result is dropped here too.
void HostSetRenderState(int32_t state, uintptr_t value) {
    Function_<bool (*)(int32_t, uintptr_t)>(HostRole::SetRenderState)(state, value);
}

// The sprite is the object of a host member function, so it goes first, as the `this` pointer, and
// the type has to name that convention.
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

// The host takes the colour by address, so the type must say pointer; passing the RGBA by value
// would make the host read colour bytes as an address.
void HostTextPresetColourA(const RGBA& colour) {
    Function_<void (*)(const RGBA*)>(HostRole::TextPresetColourA)(&colour);
}

// The value is narrowed to 16 bits before it reaches the host: an int of 40000 arrives as -25536.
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

// No size goes along with `out`, so the caller must provide a buffer large enough for the
// converted text; nothing is checked here.
void HostAsciiToWide(const char* text, uint16_t* out) {
    Function_<void (*)(const char*, uint16_t*)>(HostRole::AsciiToWide)(text, out);
}

// Takes 16-bit units, the form HostAsciiToWide writes, not 8-bit text.
float HostGetTextWidth(const uint16_t* text, bool withSpacing) {
    return Function_<float (*)(const uint16_t*, bool)>(HostRole::GetTextWidth)(text, withSpacing);
}

// Only position and text are passed, so scale, colour and alignment have to be set through the
// calls above beforehand.
void HostPrintText(float x, float y, const uint16_t* text) {
    Function_<void (*)(float, float, const uint16_t*)>(HostRole::PrintText)(x, y, text);
}
