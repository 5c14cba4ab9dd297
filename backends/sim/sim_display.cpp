// The host's display functions in the simulated host. The renderer arrives
// with the display; until then drawing does nothing.

#include "core/host_game.h"

DictionaryHandle HostLoadTextureDictionary(const char*) { return nullptr; }
TextureHandle HostFindTexture(DictionaryHandle, const char*) { return nullptr; }
void HostDestroyTextureDictionary(DictionaryHandle) {}
void HostSetRenderState(int32_t, uintptr_t) {}
void HostDrawSprite(const HostSprite&, const HostRect&, const RGBA&) {}
void HostDrawRect(const HostRect&, const RGBA&) {}
void HostTextPresetA() {}
void HostTextPresetB() {}
void HostTextPresetC() {}
void HostTextPresetD() {}
void HostTextPresetColourA(const RGBA&) {}
void HostTextPresetNumberA(int16_t) {}
void HostTextPresetColourB(const RGBA&) {}
void HostTextPresetNumberB(int16_t) {}
void HostSetTextScale(float, float) {}
void HostSetTextColour(const RGBA&) {}
void HostSetTextFade(float) {}
void HostTextAlignLeft() {}
void HostTextAlignRight() {}
void HostAsciiToWide(const char* text, uint16_t* out) {
    while (*text != '\0') *out++ = uint8_t(*text++);
    *out = 0;
}
float HostGetTextWidth(const uint16_t*, bool) { return 0.0f; }
void HostPrintText(float, float, const uint16_t*) {}
