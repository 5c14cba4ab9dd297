#pragma once

#include <cstdint>

#include "backends/sim/sim_display.h"

// The host font of the simulated host: DejaVu Sans through FreeType, each
// character rendered once per size and kept. Without the font file it
// measures like the framebuffer-free stand-in and prints nothing.
float SimFontTextWidth(const uint16_t* text, const SimTextState& state);
void SimFontPrint(float x, float y, const uint16_t* text, const SimTextState& state);

// Turns the glyph cache off (every character rendered again at each use) or
// back on, and empties it; for checks that the cache changes no pixel.
void SimFontUseGlyphCache(bool on);
