#pragma once

#include <algorithm>
#include <cstdint>

// The black boxes behind the texts are drawn at this alpha when opaque.
inline constexpr float FullBoxAlpha = 187.0f;

// A box's alpha at a text opacity of 0 to 255 (values outside are taken as
// the nearest end): the full box alpha scaled by it, truncated. The host's
// text fade reaches only the texts, so a box fades by its own colour.
inline uint8_t FadedBoxAlpha(float opacity) {
    const float limited = std::clamp(opacity, 0.0f, 255.0f);
    return uint8_t(limited / 255.0f * FullBoxAlpha);
}
