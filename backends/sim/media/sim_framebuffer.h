#pragma once

// The simulated host's framebuffer: RGBA pixels, rows from the top, every
// drawing blended over what is there.
//
// Every drawing writes through the span functions below, one row at a time,
// and each marks the pixels it may change: the next frame puts back only the
// marked box instead of the whole screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/host_types.h"

struct SimFramebuffer {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    // The smallest box holding every pixel written since the frame began
    // (right and bottom exclusive); empty while right <= left.
    int32_t drawnLeft = 0;
    int32_t drawnTop = 0;
    int32_t drawnRight = 0;
    int32_t drawnBottom = 0;
    // Off: each frame puts back the whole screen, for checks that putting
    // back only the drawn box changes no pixel.
    bool restoreDrawnBoxOnly = true;
};

// The one framebuffer; the span functions are called for each row a drawn
// frame touches, so all of them are inline.
extern SimFramebuffer SimTheFramebuffer;

inline SimFramebuffer& Framebuffer() { return SimTheFramebuffer; }

// One channel of `source` over `under` with alpha 0..255, rounded.
inline uint8_t Over(uint32_t source, uint32_t alpha, uint32_t under) {
    return uint8_t((source * alpha + under * (255 - alpha) + 127) / 255);
}

// One pixel of the screen with a colour blended over it at `alpha`; the
// screen itself stays opaque.
inline void BlendPixel(uint8_t* pixel, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t alpha) {
    pixel[0] = Over(red, alpha, pixel[0]);
    pixel[1] = Over(green, alpha, pixel[1]);
    pixel[2] = Over(blue, alpha, pixel[2]);
    pixel[3] = 255;
}

// a * b / 255, rounded: a colour scaled by a tint or an alpha by a coverage.
inline uint8_t Multiply(uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * b + 127) / 255); }

// The first of `count` pixels of row y from x on, after marking them drawn.
// The span must lie inside the framebuffer and count be at least 1.
inline uint8_t* DrawnSpan(int32_t x, int32_t y, int32_t count) {
    SimFramebuffer& frame = SimTheFramebuffer;
    if (frame.drawnRight <= frame.drawnLeft) {
        frame.drawnLeft = x;
        frame.drawnTop = y;
        frame.drawnRight = x + count;
        frame.drawnBottom = y + 1;
    } else {
        frame.drawnLeft = std::min(frame.drawnLeft, x);
        frame.drawnTop = std::min(frame.drawnTop, y);
        frame.drawnRight = std::max(frame.drawnRight, x + count);
        frame.drawnBottom = std::max(frame.drawnBottom, y + 1);
    }
    return &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
}

// One colour blended over `count` pixels of row y from x on (inside the
// frame). The screen itself stays opaque.
inline void BlendSpan(int32_t x, int32_t y, int32_t count, RGBA colour) {
    if (count <= 0 || colour.alpha == 0) return;
    uint8_t* pixel = DrawnSpan(x, y, count);
    const uint32_t alpha = colour.alpha;
    if (alpha == 255) {
        const uint8_t solid[4] = {colour.red, colour.green, colour.blue, 255};
        for (int32_t i = 0; i < count; ++i) std::memcpy(pixel + size_t(i) * 4, solid, 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i, pixel += 4) {
        BlendPixel(pixel, colour.red, colour.green, colour.blue, alpha);
    }
}

// One colour blended over `count` pixels of row y from x on, its alpha scaled
// by each pixel's coverage (a row of a glyph).
inline void BlendCoverageSpan(int32_t x, int32_t y, const uint8_t* coverage, int32_t count,
                              RGBA colour) {
    if (count <= 0 || colour.alpha == 0) return;
    uint8_t* pixel = DrawnSpan(x, y, count);
    for (int32_t i = 0; i < count; ++i, pixel += 4) {
        const uint32_t alpha = Multiply(colour.alpha, coverage[i]);
        if (alpha == 0) continue;
        BlendPixel(pixel, colour.red, colour.green, colour.blue, alpha);
    }
}

// `count` RGBA pixels blended over row y from x on, each one's alpha scaled
// by `opacity`.
inline void BlendPixelSpan(int32_t x, int32_t y, const uint8_t* rgba, int32_t count,
                           uint8_t opacity) {
    if (count <= 0) return;
    uint8_t* pixel = DrawnSpan(x, y, count);
    for (int32_t i = 0; i < count; ++i, pixel += 4, rgba += 4) {
        const uint32_t alpha = Multiply(rgba[3], opacity);
        if (alpha == 0) continue;
        BlendPixel(pixel, rgba[0], rgba[1], rgba[2], alpha);
    }
}

// `count` opaque RGBA pixels (alpha 255 each) copied onto row y from x on:
// what blending them would give.
inline void CopyOpaqueSpan(int32_t x, int32_t y, const uint8_t* rgba, int32_t count) {
    if (count <= 0) return;
    std::memcpy(DrawnSpan(x, y, count), rgba, size_t(count) * 4);
}
