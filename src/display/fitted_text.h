#pragma once

#include <cstdint>

#include "core/host_types.h"

// Boxes of every caller take their height from itemHeight and the padding.
inline constexpr float AutomaticBoxHeight = -1.0f;

// Draws one line of text on a padded box: control characters removed, at
// most maxChars characters shown at once (0 or less: all), a longer text
// scrolled back and forth with the draw-frame clock. x, y, extraLeft,
// extraRight and an explicit boxHeight are screen pixels; padX, padY and
// itemHeight are virtual units. Null, empty or all-control texts draw nothing.
void DrawFittedText(float x, float y, const char* text, RGBA boxColour, RGBA textColour, float padX,
                    float padY, float itemHeight, int32_t maxChars, bool rightAlign,
                    float extraLeft, float boxHeight, float extraRight);

// Index of the first visible character of a text of `length` characters shown
// `maxChars` at a time, at draw frame `clock`; 0 when it fits.
int32_t ScrollWindowStart(int32_t length, int32_t maxChars, int32_t scrollSpeed, uint32_t clock);
