#pragma once

// The virtual screen of the settings: 640 x 448 units, heights measured up
// from the bottom edge. Converted to pixels with the screen size of the frame
// being drawn, in exactly this order of float operations.

#include "core/host_game.h"

// Horizontal size or x position: keeps a 4:3 proportion to the screen height.
inline float sx(float v) {
    const float width = float(HostScreenWidth());
    const float height = float(HostScreenHeight());
    return (width * v / 640.0f * 1.3333334f) / (width / height);
}

// Vertical size.
inline float sy(float v) { return float(HostScreenHeight()) * v / 448.0f; }

// Screen y (growing downwards) of a height above the bottom edge.
inline float ScreenYOfHeight(float height) { return float(HostScreenHeight()) - sy(height); }
