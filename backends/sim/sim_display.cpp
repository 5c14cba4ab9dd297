// The host's display functions in the simulated host: each keeps the host's
// state (text set-up, render states, texture dictionaries), records the call
// and draws through the registered renderer.

#include "backends/sim/sim_display.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "backends/sim/sim_code_page.h"
#include "backends/sim/sim_renderer.h"
#include "backends/sim/sim_texture_dictionary.h"
#include "core/host_game.h"
#include "core/kit.h"

namespace {

// States from 0 to 31 are stored. Others are still recorded as calls, but are not kept and read
// back as 0.
constexpr int32_t RenderStateCount = 32;
// A screen larger than this is not given a framebuffer.
constexpr int32_t MaxFrameSide = 8192;

// Everything the display functions share between calls. The text set-up and render states last
// across frames until SimDisplayReset; a new frame clears only the call list.
struct SimDisplayState {
    bool recording = true;
    std::vector<SimDisplayCall> calls;
    SimTextState text;
    uintptr_t renderStates[RenderStateCount] = {};
    // Negative means no fixed width; 0 is a valid fixed width.
    float fixedTextWidth = -1.0f;
    bool pixelDrawing = true;
};

// Built on the first call, so code that runs before main can use it whatever the order of
// construction.
SimDisplayState& Display() {
    static SimDisplayState state;
    return state;
}

// Set by the renderer's own file before main; constant-initialised so that the
// order of global construction does not matter.
constinit const SimRendererFunctions* Renderer = nullptr;

// None when no renderer is registered or pixel drawing is off, so each caller has to test the
// result before drawing.
const SimRendererFunctions* Drawing() { return Display().pixelDrawing ? Renderer : nullptr; }

// Appends a call and returns it so that the caller can add its text, or none while recording is
// off. The pointer must be used at once: the next recorded call may move the list, and clearing it
// ends the entry.
SimDisplayCall* Record(const char* role, std::initializer_list<float> numbers = {},
                       std::initializer_list<RGBA> colours = {}) {
    SimDisplayState& display = Display();
    if (!display.recording) return nullptr;
    display.calls.push_back(SimDisplayCall{role, numbers, colours, {}});
    return &display.calls.back();
}

float Flag(bool value) { return value ? 1.0f : 0.0f; }

}  // namespace

RGBA SimFaded(RGBA colour, float fade) {
    // NaN has to be caught first, since std::clamp would pass it through to the rounding.
    const float clamped = std::isnan(fade) ? 0.0f : std::clamp(fade, 0.0f, 255.0f);
    // The fade is an upper limit, not a factor: a fade of 100 turns alpha 255 into 100 but leaves
    // alpha 60 as it is.
    colour.alpha = std::min(colour.alpha, uint8_t(std::lround(clamped)));
    return colour;
}

void SimRegisterRenderer(const SimRendererFunctions* functions) { Renderer = functions; }

// Pixel drawing is switched on again before the new frame begins, so that the framebuffer is
// repainted even if drawing was off before the reset.
void SimDisplayReset() {
    SimDisplayState& display = Display();
    display.recording = true;
    display.calls.clear();
    display.text = SimTextState{};
    std::fill(std::begin(display.renderStates), std::end(display.renderStates), 0);
    display.fixedTextWidth = -1.0f;
    display.pixelDrawing = true;
    SimReleaseAllTextureDictionaries();
    SimDisplayBeginFrame();
}

void SimDisplayBeginFrame() {
    // Happens before the renderer test, so the list is cleared per frame without a renderer too.
    Display().calls.clear();
    const SimRendererFunctions* renderer = Drawing();
    if (renderer == nullptr) return;
    // A negative screen size becomes 0; with either side 0, SimHasFramebuffer answers false.
    const int32_t width = std::clamp(HostScreenWidth(), 0, MaxFrameSide);
    const int32_t height = std::clamp(HostScreenHeight(), 0, MaxFrameSide);
    renderer->beginFrame(width, height);
}

void SimDrawFrame() {
    // The frame has to begin before the event is raised: the handlers then draw over a fresh
    // background, and the call list afterwards holds only what was recorded since this frame
    // began.
    SimDisplayBeginFrame();
    RaiseEvent(FrameDrawEvent);
}

// Calls already recorded stay in the list when recording is turned off; only later ones are left
// out.
void SimSetDisplayRecording(bool on, size_t reserve) {
    Display().recording = on;
    Display().calls.reserve(reserve);
}

// This is the live list, not a copy: later calls add to it and the next frame empties it, so a
// caller comparing frames must copy it.
const std::vector<SimDisplayCall>& SimDisplayCalls() { return Display().calls; }

void SimClearDisplayCalls() { Display().calls.clear(); }

const SimTextState& SimTextSettings() { return Display().text; }

uintptr_t SimRenderState(int32_t state) {
    if (state < 0 || state >= RenderStateCount) return 0;
    return Display().renderStates[state];
}

void SimSetFixedTextWidth(float width) { Display().fixedTextWidth = width; }

void SimSetPixelDrawing(bool on) { Display().pixelDrawing = on; }

// Goes through Drawing(), so turning pixel drawing off also hides a frame drawn earlier: its size
// reads as 0 and its pixels as black.
bool SimHasFramebuffer() {
    const SimRendererFunctions* renderer = Drawing();
    return renderer != nullptr && renderer->width() > 0 && renderer->height() > 0;
}

// Renderer can be used directly here and in the functions below, because a true SimHasFramebuffer
// implies that it is set.
int32_t SimFrameWidth() { return SimHasFramebuffer() ? Renderer->width() : 0; }

int32_t SimFrameHeight() { return SimHasFramebuffer() ? Renderer->height() : 0; }

RGBA SimFramePixel(int32_t x, int32_t y) {
    if (!SimHasFramebuffer()) return RGBA{0, 0, 0, 255};
    return Renderer->pixel(x, y);
}

bool SimWriteFramePng(const char* path) {
    if (!SimHasFramebuffer() || path == nullptr) return false;
    return Renderer->writePng(path);
}

// ---- The host's functions ----

DictionaryHandle HostLoadTextureDictionary(const char* path) {
    if (SimDisplayCall* call = Record("HostLoadTextureDictionary")) call->text = path ? path : "";
    return SimLoadTextureDictionary(path);
}

TextureHandle HostFindTexture(DictionaryHandle dictionary, const char* name) {
    if (SimDisplayCall* call = Record("HostFindTexture")) call->text = name ? name : "";
    const SimTexture* texture = SimFindTextureIn(dictionary, name);
    // The handle is simply the address of the SimTexture; HostDrawSprite casts it back. A texture
    // that is not found gives a null handle, which draws as a sprite without texture.
    return reinterpret_cast<TextureHandle>(const_cast<SimTexture*>(texture));
}

void HostDestroyTextureDictionary(DictionaryHandle dictionary) {
    Record("HostDestroyTextureDictionary");
    SimDestroyTextureDictionary(dictionary);
}

void HostSetRenderState(int32_t state, uintptr_t value) {
    // The recorded number is a float, exact for whole numbers up to 2^24; the stored state keeps
    // the full value.
    Record("HostSetRenderState", {float(state), float(value)});
    if (state >= 0 && state < RenderStateCount) Display().renderStates[state] = value;
}

// The last number says whether the sprite had a texture (1) or not (0).
void HostDrawSprite(const HostSprite& sprite, const HostRect& rect, const RGBA& tint) {
    Record("HostDrawSprite",
           {rect.left, rect.bottom, rect.right, rect.top, Flag(sprite.texture != nullptr)}, {tint});
    if (const SimRendererFunctions* renderer = Drawing()) {
        // Just these exact values count. After a reset both states are 0, so the tint's alpha is
        // ignored and the sprite is sampled with the nearest texel.
        const bool tintAlpha = SimRenderState(SimRenderStateVertexAlpha) == 1;
        const bool linear = SimRenderState(SimRenderStateFilter) == 2;
        renderer->drawSprite(reinterpret_cast<const SimTexture*>(sprite.texture), rect, tint,
                             tintAlpha, linear);
    }
}

void HostDrawRect(const HostRect& rect, const RGBA& colour) {
    Record("HostDrawRect", {rect.left, rect.bottom, rect.right, rect.top}, {colour});
    // As in the host, the text fade does not reach a filled rectangle: a box
    // fades by its own colour's alpha.
    if (const SimRendererFunctions* renderer = Drawing()) renderer->fillRect(rect, colour);
}

// The four presets without an argument write the values SimTextState starts with, so on a fresh
// state they change nothing but the call list.
void HostTextPresetA() {
    Record("HostTextPresetA");
    Display().text.justify = false;
}

void HostTextPresetB() {
    Record("HostTextPresetB");
    Display().text.background = false;
}

void HostTextPresetC() {
    Record("HostTextPresetC");
    Display().text.centre = false;
}

void HostTextPresetD() {
    Record("HostTextPresetD");
    Display().text.proportional = true;
}

void HostTextPresetColourA(const RGBA& colour) {
    Record("HostTextPresetColourA", {}, {colour});
    Display().text.backgroundColour = colour;
}

void HostTextPresetNumberA(int16_t value) {
    Record("HostTextPresetNumberA", {float(value)});
    Display().text.shadowOffset = value;
}

void HostTextPresetColourB(const RGBA& colour) {
    Record("HostTextPresetColourB", {}, {colour});
    Display().text.shadowColour = colour;
}

void HostTextPresetNumberB(int16_t value) {
    Record("HostTextPresetNumberB", {float(value)});
    Display().text.fontStyle = value;
}

void HostSetTextScale(float width, float height) {
    Record("HostSetTextScale", {width, height});
    Display().text.scaleX = width;
    Display().text.scaleY = height;
}

void HostSetTextColour(const RGBA& colour) {
    Record("HostSetTextColour", {}, {colour});
    Display().text.colour = colour;
}

// The fade is stored as given, even out of range or NaN; SimFaded limits it when it is applied.
void HostSetTextFade(float fade) {
    Record("HostSetTextFade", {fade});
    Display().text.fade = fade;
}

void HostTextAlignLeft() {
    Record("HostTextAlignLeft");
    Display().text.alignRight = false;
}

void HostTextAlignRight() {
    Record("HostTextAlignRight");
    Display().text.alignRight = true;
}

// Like the host, it writes as many characters as the text has, and the end.
void HostAsciiToWide(const char* text, uint16_t* out) {
    // Neither pointer may be null, and out needs room for one unit more than the text has bytes:
    // "abc" writes four units.
    if (SimDisplayCall* call = Record("HostAsciiToWide")) call->text = text;
    while (*text != '\0') *out++ = SimWindows1252ToUtf16(uint8_t(*text++));
    *out = 0;
}

// The second argument is recorded; the font's width is the same either way
// (the advance of the last character, its spacing included, is always counted).
float HostGetTextWidth(const uint16_t* text, bool withSpacing) {
    // The width comes from the first source available: the fixed width, then the renderer's font,
    // then SimNullTextWidth, so measuring works without a renderer. It is found before the call is
    // recorded because the record includes the result.
    const SimDisplayState& display = Display();
    float width = display.fixedTextWidth;
    if (width < 0.0f) {
        const SimRendererFunctions* renderer = Drawing();
        width = renderer != nullptr ? renderer->textWidth(text, display.text)
                                    : SimNullTextWidth(text, display.text);
    }
    if (SimDisplayCall* call = Record("HostGetTextWidth", {Flag(withSpacing), width}))
        call->text = SimUtf16ToUtf8(text);
    return width;
}

void HostPrintText(float x, float y, const uint16_t* text) {
    // The text is recorded even when nothing is drawn. The renderer gets the text set-up as it
    // stands now, so colour, scale and alignment must be set before printing.
    if (SimDisplayCall* call = Record("HostPrintText", {x, y})) call->text = SimUtf16ToUtf8(text);
    if (const SimRendererFunctions* renderer = Drawing())
        renderer->printText(x, y, text, Display().text);
}
