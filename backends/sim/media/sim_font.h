#pragma once

#include <cstdint>

#include "backends/sim/sim_display.h"

// The host font of the simulated host: DejaVu Sans through FreeType. Without
// the font file it measures like the framebuffer-free stand-in and prints
// nothing.
float SimFontTextWidth(const uint16_t* text, const SimTextState& state);
void SimFontPrint(float x, float y, const uint16_t* text, const SimTextState& state);
