/*
 * Measures text without drawing it: four characters at scaleX 1 come to 4 * 0.5 * 44 = 88 pixels.
 */
#include "backends/sim/sim_renderer.h"

float SimNullTextWidth(const uint16_t* text, const SimTextState& state) {
    int count = 0;
    for (const uint16_t* at = text; *at != 0; ++at) ++count;
    return float(count) * 0.5f * SimFontEmWidthAtScaleOne * state.scaleX;
}
