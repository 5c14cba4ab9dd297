#pragma once

// The simulated host's display: the host's display functions drawing into an
// RGBA framebuffer (where a renderer is linked in), and a recorder that keeps
// every display call with its arguments so that tests can check geometry,
// colours and texts exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/host_types.h"

// One host display call. numbers holds the numeric arguments in order (a
// rectangle as left, bottom, right, top), then the result where the call has
// one; colours the colour arguments; text the text argument: 8-bit text as
// given, the host's wide text as UTF-8.
struct SimDisplayCall {
    std::string role;
    std::vector<float> numbers;
    std::vector<RGBA> colours;
    std::string text;
};

// The host's text set-up, changed by the text calls and used by printing and
// measuring.
struct SimTextState {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    RGBA colour = {255, 255, 255, 255};
    float fade = 255.0f;  // drawn as 0..255; values outside are clamped
    bool alignRight = false;
    bool justify = false;
    bool centre = false;
    bool background = false;
    bool proportional = true;
    RGBA backgroundColour = {0, 0, 0, 255};
    int16_t shadowOffset = 0;  // pixels; 0 = no drop shadow
    RGBA shadowColour = {0, 0, 0, 255};
    int16_t fontStyle = 0;
};

// The host's text fade as drawn: while it is set it caps the alpha of the
// text, its shadow and background. It does not reach the rectangles filled
// through HostDrawRect, as in the host. Values run from 0 to 255; larger
// ones draw as 255, not a number as 0.
RGBA SimFaded(RGBA colour, float fade);

// Render states the sprite drawing honours.
inline constexpr int32_t SimRenderStateFilter = 9;        // 1 nearest, 2 linear
inline constexpr int32_t SimRenderStateVertexAlpha = 12;  // 1 = the tint alpha blends the sprite

// A texture of a dictionary: RGBA pixels, rows from the top.
struct SimTexture {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    // Given by the dictionary loader, a number no other loaded texture has
    // had; 0 for a texture made any other way. A loaded texture never changes,
    // so the renderer keeps its scaled pictures under this number (a texture
    // loaded later at the same address has another one).
    uint64_t serial = 0;
};

// Back to the freshly started host: recording on, calls cleared, the text and
// render states at their start values, every texture dictionary released.
void SimDisplayReset();

// Starts a drawn frame: the framebuffer takes the current screen size and
// shows the host's scene only; the recorded calls are cleared.
void SimDisplayBeginFrame();
// One drawn frame on its own: starts it and raises FrameDrawEvent.
void SimDrawFrame();

// Recording costs an allocation per call; a run that measures the plug-in's
// own allocations turns it off. `reserve` pre-sizes the list.
void SimSetDisplayRecording(bool on, size_t reserve = 0);
const std::vector<SimDisplayCall>& SimDisplayCalls();
void SimClearDisplayCalls();

const SimTextState& SimTextSettings();
uintptr_t SimRenderState(int32_t state);

// Makes the host's font report this width for every text (negative = measure
// with the font again), for checks of exact box geometry.
void SimSetFixedTextWidth(float width);

// Turns the drawing into the framebuffer off (calls are still recorded and
// texts still measured); off without a renderer linked in.
void SimSetPixelDrawing(bool on);
bool SimHasFramebuffer();
int32_t SimFrameWidth();
int32_t SimFrameHeight();
// The pixel at x, y of the last drawn frame; black outside it.
RGBA SimFramePixel(int32_t x, int32_t y);
// The scene colour the host draws before the plug-in draws over it.
inline constexpr RGBA SimSceneColour = {36, 52, 70, 255};
// Writes the last drawn frame as a PNG file; false without a framebuffer or
// when the file cannot be written.
bool SimWriteFramePng(const char* path);

// Writes a texture dictionary file in the host's format (sizes must be powers
// of two up to 1024); false when a texture cannot be stored or the file not
// written.
bool SimWriteTextureDictionary(const char* path, const std::vector<SimTexture>& textures);
