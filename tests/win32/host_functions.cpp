/*
 * Stands in for the host's drawing, text and texture routines and keeps what they were given.
 * LayOutHost takes the table from HostFunctionJumps and writes a jump at each host address, so a
 * call to that address lands here. Bad pointers and numbers become faults instead of crashing the
 * harness, and draws, printed text and faults gather in the one shared `calls`.
 * ClearRecordedHostCalls empties that but leaves the text scale, on which GetTextWidth depends.
 */
#include "tests/win32/host_functions.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/win32/harness_log.h"

// The jump from the host's address changes neither the argument registers nor the stack, so each
// implementation must have the convention its callers use. With thiscall the first parameter,
// `self` in DrawSprite, arrives in ECX and the callee removes the rest from the stack; with cdecl
// the caller does.
#define HOST_THISCALL __attribute__((thiscall))
#define HOST_CDECL __attribute__((cdecl))

namespace {

HostCalls calls;
// Only the addresses of these two objects matter: they are the handles given out, and a handle is
// checked by comparing it with them.
uint8_t dictionaryObject[16];
uint8_t textureObject[16];
float textScaleX = 1.0f;

// Goes into the log as well as the list, so a fault can be placed among the calls around it.
void Fault(const std::string& what) {
    calls.faults.push_back(what);
    Record("fault " + what);
}

std::string Hex(const void* address) {
    char text[16];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

// Text of at most `limit` characters that lies in readable memory, or none.
bool ReadText(const char* text, size_t limit, std::string* out) {
    // Each byte is tested before it is read, so a text that ends right before an unreadable page
    // is accepted. The terminator has to lie within `limit`: with 64, a name of 63 characters
    // passes and one of 64 is refused.
    out->clear();
    for (size_t i = 0; i < limit; ++i) {
        if (!IsReadable(text + i, 1)) return false;
        if (text[i] == '\0') return true;
        out->push_back(text[i]);
    }
    return false;
}

bool ReadWideText(const uint16_t* text, size_t limit, std::string* out) {
    out->clear();
    for (size_t i = 0; i < limit; ++i) {
        if (!IsReadable(text + i, 2)) return false;
        if (text[i] == 0) return true;
        // One character per 16-bit unit, so GetTextWidth counts correctly even where a unit
        // outside ASCII turns into '?'.
        out->push_back(text[i] < 0x80 ? char(text[i]) : '?');
    }
    return false;
}

bool ReadColour(const char* function, const host::Colour* colour, host::Colour* out) {
    if (!IsReadable(colour, sizeof *colour)) {
        Fault(std::string(function) + ": colour pointer " + Hex(colour) + " is not readable");
        return false;
    }
    *out = *colour;
    return true;
}

bool ReadRect(const char* function, const host::Rect* rect, host::Rect* out) {
    if (!IsReadable(rect, sizeof *rect)) {
        Fault(std::string(function) + ": rectangle pointer " + Hex(rect) + " is not readable");
        return false;
    }
    *out = *rect;
    const float values[] = {out->left, out->bottom, out->right, out->top};
    for (float value : values) {
        // The bound catches finite numbers far off any screen: 640 passes, 1000000 is a fault.
        // `out` is already filled by then, so callers use it only on true.
        if (!std::isfinite(value) || std::fabs(value) > 100000.0f) {
            Fault(std::string(function) + ": rectangle holds " + std::to_string(value));
            return false;
        }
    }
    return true;
}

// Notes the fault and lets the caller go on, so the call is still carried out.
void CheckFinite(const char* function, float value) {
    if (!std::isfinite(value) || std::fabs(value) > 100000.0f)
        Fault(std::string(function) + ": number " + std::to_string(value));
}

std::string ColourText(const host::Colour& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "," + std::to_string(c.alpha);
}

HOST_CDECL void* LoadTextureDictionary(const char* path) {
    std::string text;
    if (!ReadText(path, MAX_PATH, &text)) {
        Fault("LoadTextureDictionary: path is not a readable text");
        return nullptr;
    }
    Record("LoadTextureDictionary " + text);
    // The attempt is logged before this test, so a missing file shows in the log but is neither
    // counted as loaded nor a fault. Each successful load gives the same handle.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
    ++calls.dictionariesLoaded;
    return dictionaryObject;
}

HOST_CDECL void* FindTexture(void* dictionary, const char* name) {
    std::string text;
    if (!ReadText(name, 64, &text)) {
        Fault("FindTexture: name is not a readable text");
        return nullptr;
    }
    Record("FindTexture " + text);
    if (dictionary != dictionaryObject) Fault("FindTexture: not the loaded dictionary");
    // An unknown name gives null without a fault, like a lookup that finds nothing; a foreign
    // dictionary gives null and a fault.
    return dictionary == dictionaryObject && text == "jk_2001" ? textureObject : nullptr;
}

HOST_CDECL bool DestroyTextureDictionary(void* dictionary) {
    Record("DestroyTextureDictionary");
    if (dictionary != dictionaryObject) Fault("DestroyTextureDictionary: not the loaded dictionary");
    ++calls.dictionariesDestroyed;
    return true;
}

HOST_CDECL bool SetRenderState(int32_t state, uintptr_t value) {
    Record("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    return true;
}

HOST_THISCALL void DrawSprite(const host::Sprite* self, const host::Rect& rect,
                              const host::Colour& tint) {
    Record("DrawSprite");
    // Readability has to be tested first, since `self->texture` would otherwise be read through a
    // bad pointer.
    if (!IsReadable(self, sizeof *self) || self->texture != textureObject) {
        Fault("DrawSprite: the object is not a sprite of the device texture");
        return;
    }
    DrawCall call = {true, {}, {}};
    // A bad rectangle skips the colour test, so one call adds at most one fault here, and a draw
    // is stored only when both are good.
    if (ReadRect("DrawSprite", &rect, &call.rect) && ReadColour("DrawSprite", &tint, &call.colour))
        calls.draws.push_back(call);
}

HOST_CDECL void DrawRect(const host::Rect& rect, const host::Colour& colour) {
    Record("DrawRect");
    DrawCall call = {false, {}, {}};
    if (ReadRect("DrawRect", &rect, &call.rect) && ReadColour("DrawRect", &colour, &call.colour))
        calls.draws.push_back(call);
}

HOST_CDECL void TextPresetA() { Record("TextPresetA"); }
HOST_CDECL void TextPresetB() { Record("TextPresetB"); }
HOST_CDECL void TextPresetC() { Record("TextPresetC"); }
HOST_CDECL void TextPresetD() { Record("TextPresetD"); }
HOST_CDECL void TextAlignLeft() { Record("TextAlignLeft"); }
HOST_CDECL void TextAlignRight() { Record("TextAlignRight"); }

// An unreadable colour leaves a fault line and no line for the call itself, unlike the draw
// functions, which log their name first.
void ColourSetter(const char* function, const host::Colour* colour) {
    host::Colour value = {};
    if (ReadColour(function, colour, &value))
        Record(std::string(function) + " " + ColourText(value));
}

HOST_CDECL void TextPresetColourA(const host::Colour* colour) {
    ColourSetter("TextPresetColourA", colour);
}
HOST_CDECL void TextPresetColourB(const host::Colour* colour) {
    ColourSetter("TextPresetColourB", colour);
}
HOST_CDECL void SetTextColour(const host::Colour* colour) {
    ColourSetter("SetTextColour", colour);
}

HOST_CDECL void TextPresetNumberA(int16_t value) {
    Record("TextPresetNumberA " + std::to_string(value));
}
HOST_CDECL void TextPresetNumberB(int16_t value) {
    Record("TextPresetNumberB " + std::to_string(value));
}

HOST_CDECL void SetTextScale(float width, float height) {
    CheckFinite("SetTextScale", width);
    CheckFinite("SetTextScale", height);
    textScaleX = width;
    Record("SetTextScale " + std::to_string(width) + " " + std::to_string(height));
}

HOST_CDECL void SetTextFade(float fade) {
    CheckFinite("SetTextFade", fade);
    // NaN compares false on both sides and is caught by CheckFinite alone; 300 passes CheckFinite
    // and is caught here.
    if (fade < 0.0f || fade > 255.0f) Fault("SetTextFade: " + std::to_string(fade));
    Record("SetTextFade " + std::to_string(fade));
}

HOST_CDECL void AsciiToWide(const char* text, uint16_t* out) {
    std::string narrow;
    // The terminator needs room too: "abc" takes (3 + 1) * 2 = 8 bytes. When the test fails,
    // nothing is written to `out`.
    if (!ReadText(text, 1024, &narrow) || !IsReadable(out, (narrow.size() + 1) * 2)) {
        Fault("AsciiToWide: unreadable text or output");
        return;
    }
    // Goes through uint8_t because a signed char above 0x7F would be sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (size_t i = 0; i < narrow.size(); ++i) out[i] = uint8_t(narrow[i]);
    out[narrow.size()] = 0;
}

HOST_CDECL float GetTextWidth(uint16_t* text, bool) {
    std::string narrow;
    if (!ReadWideText(text, 1024, &narrow)) {
        Fault("GetTextWidth: unreadable text");
        return 0.0f;
    }
    // Every character counts as 32 units wide, times the last horizontal scale set: 10 characters
    // at 0.5 give 10 * 32 * 0.5 = 160.
    return float(narrow.size()) * 32.0f * textScaleX;
}

HOST_CDECL void PrintText(float x, float y, uint16_t* text) {
    CheckFinite("PrintText", x);
    CheckFinite("PrintText", y);
    std::string narrow;
    if (!ReadWideText(text, 1024, &narrow)) {
        Fault("PrintText: unreadable text");
        return;
    }
    calls.printed.push_back(narrow);
    Record("PrintText " + narrow);
}

template <typename Function>
uintptr_t Address(Function function) {
    return reinterpret_cast<uintptr_t>(function);
}

}  // namespace

// Built on the first call and kept, so the reference stays valid. A host function without an entry
// here gets no jump from this table.
const std::vector<HostFunctionJump>& HostFunctionJumps() {
    static const std::vector<HostFunctionJump> jumps = {
        {host::LoadTextureDictionary, Address(LoadTextureDictionary)},
        {host::FindTexture, Address(FindTexture)},
        {host::DestroyTextureDictionary, Address(DestroyTextureDictionary)},
        {host::SetRenderState, Address(SetRenderState)},
        {host::DrawSprite, Address(DrawSprite)},
        {host::DrawRect, Address(DrawRect)},
        {host::TextPresetA, Address(TextPresetA)},
        {host::TextPresetB, Address(TextPresetB)},
        {host::TextPresetC, Address(TextPresetC)},
        {host::TextPresetD, Address(TextPresetD)},
        {host::TextPresetColourA, Address(TextPresetColourA)},
        {host::TextPresetNumberA, Address(TextPresetNumberA)},
        {host::TextPresetColourB, Address(TextPresetColourB)},
        {host::TextPresetNumberB, Address(TextPresetNumberB)},
        {host::SetTextScale, Address(SetTextScale)},
        {host::SetTextColour, Address(SetTextColour)},
        {host::SetTextFade, Address(SetTextFade)},
        {host::TextAlignLeft, Address(TextAlignLeft)},
        {host::TextAlignRight, Address(TextAlignRight)},
        {host::AsciiToWide, Address(AsciiToWide)},
        {host::GetTextWidth, Address(GetTextWidth)},
        {host::PrintText, Address(PrintText)},
    };
    return jumps;
}

HostCalls& RecordedHostCalls() {
    return calls;
}

void ClearRecordedHostCalls() {
    // Assigned in place, so a reference taken from RecordedHostCalls earlier stays valid and sees
    // the emptied lists.
    calls = HostCalls{};
}

void* HarnessDictionary() {
    return dictionaryObject;
}

void* HarnessTexture() {
    return textureObject;
}

// Asks the system about each memory region instead of touching it, so a guard page is not set off.
// The range may cross regions: for 8 bytes at 0x10FFC in a region that ends at 0x11000, the second
// query starts at 0x11000. A size of 0 passes for any address but null.
bool IsReadable(const void* address, size_t size) {
    if (address == nullptr) return false;
    const auto start = reinterpret_cast<uintptr_t>(address);
    uintptr_t at = start;
    while (at < start + size) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0)
            return false;
        at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}
