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

SimFramebuffer& Framebuffer();

// Blends colour over the pixel with the colour's alpha scaled by coverage
// (0..255); pixels outside the framebuffer are ignored.
void BlendPixel(int32_t x, int32_t y, RGBA colour, uint8_t coverage = 255);
