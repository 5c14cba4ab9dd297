// Rectangles and sprites of the simulated host's renderer. A pixel belongs to
// a shape when its centre lies inside it.

#include "backends/sim/media/sim_shapes.h"

#include <algorithm>
#include <cmath>

#include "backends/sim/media/sim_framebuffer.h"

namespace {

// The whole pixels a rectangle covers, next to its ordered but unclipped and unrounded edges.
// Sprite drawing needs both: the range says which pixels to visit, the exact edges say where in
// the texture each one falls.
struct PixelSpan {
    int32_t x0, y0, x1, y1;  // x1, y1 exclusive
    float left, top, right, bottom;
};

// The pixels whose centres are inside the rectangle, clipped to the frame.
PixelSpan Cover(const HostRect& rect) {
    // An all-zero span is the "nothing" answer: x0 equals x1 and y0 equals y1, so the callers'
    // loops do not run.
    PixelSpan span = {};
    if (!std::isfinite(rect.left) || !std::isfinite(rect.right) || !std::isfinite(rect.top) ||
        !std::isfinite(rect.bottom))
        return span;  // covers nothing
    // Swapped edges are put in order here, so a rectangle given upside down covers the same pixels
    // and its sprite is not mirrored.
    span.left = std::min(rect.left, rect.right);
    span.right = std::max(rect.left, rect.right);
    span.top = std::min(rect.top, rect.bottom);
    span.bottom = std::max(rect.top, rect.bottom);
    const SimFramebuffer& frame = Framebuffer();
    // Gives the first pixel whose centre is at or past the edge: 2.5 gives 2, 2.6 gives 3. The
    // same rule serves the exclusive end, so two rectangles sharing an edge neither overlap nor
    // leave a gap. Clamping happens while the value is still a float, because converting one
    // outside the int32_t range is undefined.
    auto first = [](float edge, int32_t limit) {
        return int32_t(std::clamp(std::ceil(edge - 0.5f), 0.0f, float(limit)));
    };
    span.x0 = first(span.left, frame.width);
    span.x1 = first(span.right, frame.width);
    span.y0 = first(span.top, frame.height);
    span.y1 = first(span.bottom, frame.height);
    return span;
}

// Adding 127 rounds the quotient to the nearest value: 200 * 100 gives 20127 / 255 = 78. With 255
// as one factor the other comes back unchanged.
uint8_t Multiply(uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * b + 127) / 255); }

RGBA Texel(const SimTexture& texture, int32_t x, int32_t y) {
    // Positions outside the texture repeat its border texel. Both sizes must be at least 1, or the
    // clamp limits would be reversed; SimDrawSpriteOver checks that before sampling.
    x = std::clamp(x, 0, int32_t(texture.width) - 1);
    y = std::clamp(y, 0, int32_t(texture.height) - 1);
    const uint8_t* p = &texture.rgba[(size_t(y) * texture.width + size_t(x)) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

RGBA Sample(const SimTexture& texture, float u, float v, bool linear) {
    // Taking off half a texel puts texel centres on whole numbers: in a texture 4 wide, u = 0.125
    // gives tx = 0, the centre of the first column.
    const float tx = u * float(texture.width) - 0.5f;
    const float ty = v * float(texture.height) - 0.5f;
    if (!linear) return Texel(texture, int32_t(std::lround(tx)), int32_t(std::lround(ty)));
    // Floor rather than truncation keeps fx and fy from going negative left of or above the first
    // centre: tx = -0.25 gives x = -1 and fx = 0.75, and both columns clamp to column 0.
    const int32_t x = int32_t(std::floor(tx));
    const int32_t y = int32_t(std::floor(ty));
    const float fx = tx - float(x);
    const float fy = ty - float(y);
    const RGBA c00 = Texel(texture, x, y), c10 = Texel(texture, x + 1, y);
    const RGBA c01 = Texel(texture, x, y + 1), c11 = Texel(texture, x + 1, y + 1);
    auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        const float top = float(a) + (float(b) - float(a)) * fx;
        const float bottom = float(c) + (float(d) - float(c)) * fx;
        return uint8_t(std::lround(top + (bottom - top) * fy));
    };
    return RGBA{mix(c00.red, c10.red, c01.red, c11.red),
                mix(c00.green, c10.green, c01.green, c11.green),
                mix(c00.blue, c10.blue, c01.blue, c11.blue),
                mix(c00.alpha, c10.alpha, c01.alpha, c11.alpha)};
}

// The host's stand-in for a sprite without texture: a flat grey device with
// rounded corners and a darker screen in its upper half.
RGBA StandIn(float u, float v, float width, float height) {
    const float radius = 0.12f * std::min(width, height);
    const float px = u * width, py = v * height;
    // The nearest point of the rectangle inset by the radius. A pixel farther from it than the
    // radius lies outside a rounded corner: at 100 by 200 the radius is 12, and the point (2, 2)
    // has squared distance 200 against 144, so it is transparent.
    const float cx = std::clamp(px, radius, width - radius);
    const float cy = std::clamp(py, radius, height - radius);
    if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius) return RGBA{0, 0, 0, 0};
    if (u > 0.12f && u < 0.88f && v > 0.1f && v < 0.55f) return RGBA{52, 60, 56, 255};
    return RGBA{128, 128, 134, 255};
}

}  // namespace

void SimFillRect(const HostRect& rect, RGBA colour) {
    const PixelSpan span = Cover(rect);
    for (int32_t y = span.y0; y < span.y1; ++y)
        for (int32_t x = span.x0; x < span.x1; ++x) BlendPixel(x, y, colour);
}

void SimDrawSpriteOver(const SimTexture* texture, const HostRect& rect, RGBA tint, bool tintAlpha,
                       bool linearFilter) {
    const PixelSpan span = Cover(rect);
    const float width = span.right - span.left;
    const float height = span.bottom - span.top;
    // Catches the zero span of a non-finite rectangle as well as a flat one, before the divisions
    // by width and height.
    if (width <= 0.0f || height <= 0.0f) return;
    const bool usable = texture != nullptr && texture->width > 0 && texture->height > 0;
    // A white tint leaves the colours as they are (a product with 255 is the
    // value itself), which saves three products a pixel in the usual case.
    const bool whiteTint = tint.red == 255 && tint.green == 255 && tint.blue == 255;
    for (int32_t y = span.y0; y < span.y1; ++y) {
        const float v = (float(y) + 0.5f - span.top) / height;
        for (int32_t x = span.x0; x < span.x1; ++x) {
            // Measured from the unclipped left edge, so a sprite partly off the screen shows its
            // matching part: from -10 to 10, pixel 0 gets u = 10.5 / 20 = 0.525.
            const float u = (float(x) + 0.5f - span.left) / width;
            RGBA tinted =
                usable ? Sample(*texture, u, v, linearFilter) : StandIn(u, v, width, height);
            if (!whiteTint) {
                tinted.red = Multiply(tinted.red, tint.red);
                tinted.green = Multiply(tinted.green, tint.green);
                tinted.blue = Multiply(tinted.blue, tint.blue);
            }
            if (tintAlpha) tinted.alpha = Multiply(tinted.alpha, tint.alpha);
            BlendPixel(x, y, tinted);
        }
    }
}
