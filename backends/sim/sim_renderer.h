#pragma once

// The seam between the simulated host's display functions and a renderer that
// really draws. The portable part calls through the registered table; without
// one it uses its own framebuffer-free stand-in (no pixels, a fixed advance per
// character).

#include <cstdint>

#include "backends/sim/sim_display.h"
#include "core/host_types.h"

struct SimRendererFunctions {
    // Sizes the framebuffer to width x height and fills it with the scene.
    void (*beginFrame)(int32_t width, int32_t height);
    void (*fillRect)(const HostRect& rect, RGBA colour);
    // texture null = the host's plain stand-in for a sprite without texture.
    void (*drawSprite)(const SimTexture* texture, const HostRect& rect, RGBA tint, bool tintAlpha,
                       bool linearFilter);
    // Width in pixels of the text as printText lays it out.
    float (*textWidth)(const uint16_t* text, const SimTextState& state);
    // x is the left edge (right edge when aligned right, centre when centred),
    // y the top of the line.
    void (*printText)(float x, float y, const uint16_t* text, const SimTextState& state);
    RGBA (*pixel)(int32_t x, int32_t y);
    int32_t (*width)();
    int32_t (*height)();
    bool (*writePng)(const char* path);
};

// Registered once, from a global constructor of the renderer's own file.
void SimRegisterRenderer(const SimRendererFunctions* functions);

// The framebuffer-free stand-in's measure: every character advances half the
// width of the host font's em (see sim_null_renderer.cpp).
float SimNullTextWidth(const uint16_t* text, const SimTextState& state);

// The host font's em in pixels at a text scale. The host's scale numbers are
// relative to its own font: the plug-in's default 0.25 x 0.54 on a 640 x 480
// screen is small panel text. A horizontal scale of 1 is an em 44 pixels wide
// and a vertical scale of 1 an em 22 pixels high, so the default gives an em
// of about 11 x 12 pixels: glyphs about 11 pixels from ascender to descender,
// and close to the font's own proportions.
inline constexpr float SimFontEmWidthAtScaleOne = 44.0f;
inline constexpr float SimFontEmHeightAtScaleOne = 22.0f;
// Where the baseline sits below the top of the line, in ems: capitals reach
// up to the top of the line.
inline constexpr float SimFontBaselineInEms = 0.76f;
