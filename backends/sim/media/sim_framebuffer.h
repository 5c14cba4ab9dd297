#pragma once

// The simulated host's framebuffer: RGBA pixels, rows from the top, every
// drawing blended over what is there.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/host_types.h"

struct SimFramebuffer {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The one framebuffer; every drawing goes through BlendPixel, which a drawn
// frame calls for each pixel it touches, so both are inline.
extern SimFramebuffer SimTheFramebuffer;

inline SimFramebuffer& Framebuffer() { return SimTheFramebuffer; }

// Blends colour over the pixel with the colour's alpha scaled by coverage
// (0..255); pixels outside the framebuffer are ignored.
inline void BlendPixel(int32_t x, int32_t y, RGBA colour, uint8_t coverage = 255) {
    SimFramebuffer& frame = SimTheFramebuffer;
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    const uint32_t alpha = (uint32_t(colour.alpha) * coverage + 127) / 255;
    if (alpha == 0) return;
    uint8_t* pixel = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
    const uint8_t source[3] = {colour.red, colour.green, colour.blue};
    for (int c = 0; c < 3; ++c)
        pixel[c] = uint8_t((source[c] * alpha + pixel[c] * (255 - alpha) + 127) / 255);
    pixel[3] = 255;  // the screen itself is opaque
}
