// Rectangles and sprites of the simulated host's renderer. A pixel belongs to
// a shape when its centre lies inside it.

#include "backends/sim/media/sim_shapes.h"

#include <algorithm>
#include <cmath>

#include "backends/sim/media/sim_framebuffer.h"

namespace {

struct PixelSpan {
    int32_t x0, y0, x1, y1;  // x1, y1 exclusive
    float left, top, right, bottom;
};

// The pixels whose centres are inside the rectangle, clipped to the frame.
PixelSpan Cover(const HostRect& rect) {
    PixelSpan span = {};
    if (!std::isfinite(rect.left) || !std::isfinite(rect.right) || !std::isfinite(rect.top) ||
        !std::isfinite(rect.bottom))
        return span;  // covers nothing
    span.left = std::min(rect.left, rect.right);
    span.right = std::max(rect.left, rect.right);
    span.top = std::min(rect.top, rect.bottom);
    span.bottom = std::max(rect.top, rect.bottom);
    const SimFramebuffer& frame = Framebuffer();
    auto first = [](float edge, int32_t limit) {
        return int32_t(std::clamp(std::ceil(edge - 0.5f), 0.0f, float(limit)));
    };
    span.x0 = first(span.left, frame.width);
    span.x1 = first(span.right, frame.width);
    span.y0 = first(span.top, frame.height);
    span.y1 = first(span.bottom, frame.height);
    return span;
}

RGBA Texel(const SimTexture& texture, int32_t x, int32_t y) {
    const uint8_t* p = &texture.rgba[(size_t(y) * texture.width + size_t(x)) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

// Where one pixel column (or row) samples the texture: the texel centre
// nearest to it, or the two it lies between and how far it is from the first,
// every texel index clamped to the texture's edge.
struct SampleAt {
    int32_t first = 0;
    int32_t second = 0;
    float along = 0.0f;
};

// `at` is the pixel's place across the sprite, 0..1; `size` the texture's
// size along that axis.
SampleAt SampleAlong(float at, uint32_t size, bool linear) {
    const float texel = at * float(size) - 0.5f;
    const int32_t last = int32_t(size) - 1;
    SampleAt sample;
    if (!linear) {
        sample.first = sample.second = std::clamp(int32_t(std::lround(texel)), 0, last);
        return sample;
    }
    const int32_t below = int32_t(std::floor(texel));
    sample.along = texel - float(below);
    sample.first = std::clamp(below, 0, last);
    sample.second = std::clamp(below + 1, 0, last);
    return sample;
}

RGBA Sample(const SimTexture& texture, const SampleAt& x, const SampleAt& y, bool linear) {
    if (!linear) return Texel(texture, x.first, y.first);
    const RGBA c00 = Texel(texture, x.first, y.first), c10 = Texel(texture, x.second, y.first);
    const RGBA c01 = Texel(texture, x.first, y.second), c11 = Texel(texture, x.second, y.second);
    const float fx = x.along, fy = y.along;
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
    const float cx = std::clamp(px, radius, width - radius);
    const float cy = std::clamp(py, radius, height - radius);
    if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius) return RGBA{0, 0, 0, 0};
    if (u > 0.12f && u < 0.88f && v > 0.1f && v < 0.55f) return RGBA{52, 60, 56, 255};
    return RGBA{128, 128, 134, 255};
}

// The sprite as drawn into one pixel rectangle: the texture stretched over it
// and multiplied by the tint's colour, each pixel with the texture's own
// alpha (the tint's alpha is applied when drawn, so a fading sprite is not
// sampled again each frame). Its rows are kept as runs of opaque pixels, which
// are copied, and of partly transparent ones, which are blended; fully
// transparent pixels are in no run.
struct ScaledSprite {
    // What the picture was made from; any change makes it again.
    bool made = false;
    bool standIn = false;  // no texture
    uint64_t serial = 0;   // the texture's; each loaded texture has its own
    PixelSpan span = {};
    uint8_t tint[3] = {};
    bool linear = false;

    int32_t width = 0;          // span.x1 - span.x0
    std::vector<uint8_t> rgba;  // width x rows, rows from span.y0
    struct Run {
        int32_t first;  // column, from span.x0
        int32_t count;
        bool opaque;
    };
    std::vector<Run> runs;
    std::vector<size_t> rowRuns;  // row r's runs are [rowRuns[r], rowRuns[r + 1])
    // Each column's place across the sprite, 0..1, and where it samples the
    // texture: the same in every row.
    std::vector<float> across;
    std::vector<SampleAt> columnSamples;
};

// The plug-in draws one sprite a frame, so one picture is kept.
ScaledSprite& TheScaledSprite() {
    static ScaledSprite sprite;
    return sprite;
}

bool& SpriteCacheOn() {
    static bool on = true;
    return on;
}

bool SameSpan(const PixelSpan& a, const PixelSpan& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.left == b.left &&
           a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the kept picture shows this texture in this span with this tint.
// A texture is known by its serial, not its address, which a texture loaded
// after it was released may have too. A texture that did not come from a
// dictionary (serial 0) may have changed since, so its picture is never
// reused.
bool Shows(const ScaledSprite& sprite, const SimTexture* texture, const PixelSpan& span, RGBA tint,
           bool linear) {
    const bool sameTexture = texture == nullptr ? sprite.standIn
                                                : !sprite.standIn && texture->serial != 0 &&
                                                      texture->serial == sprite.serial;
    return sprite.made && sameTexture && SameSpan(sprite.span, span) &&
           sprite.tint[0] == tint.red && sprite.tint[1] == tint.green &&
           sprite.tint[2] == tint.blue && sprite.linear == linear;
}

void MakeScaledSprite(ScaledSprite& sprite, const SimTexture* texture, const PixelSpan& span,
                      RGBA tint, bool linear) {
    sprite.made = true;
    sprite.standIn = texture == nullptr;
    sprite.serial = texture != nullptr ? texture->serial : 0;
    sprite.span = span;
    sprite.tint[0] = tint.red;
    sprite.tint[1] = tint.green;
    sprite.tint[2] = tint.blue;
    sprite.linear = linear;

    const float width = span.right - span.left;
    const float height = span.bottom - span.top;
    const int32_t columns = span.x1 - span.x0;
    const int32_t rows = span.y1 - span.y0;
    sprite.width = columns;
    sprite.rgba.resize(size_t(columns) * size_t(rows) * 4);
    sprite.runs.clear();
    sprite.rowRuns.assign(size_t(rows) + 1, 0);
    const bool usable = texture != nullptr && texture->width > 0 && texture->height > 0;
    // A white tint leaves the colours as they are (a product with 255 is the
    // value itself).
    const bool whiteTint = tint.red == 255 && tint.green == 255 && tint.blue == 255;
    std::vector<float>& across = sprite.across;
    std::vector<SampleAt>& columnSamples = sprite.columnSamples;
    across.resize(size_t(columns));
    columnSamples.resize(size_t(columns));
    for (int32_t column = 0; column < columns; ++column) {
        across[size_t(column)] = (float(span.x0 + column) + 0.5f - span.left) / width;
        if (usable)
            columnSamples[size_t(column)] =
                SampleAlong(across[size_t(column)], texture->width, linear);
    }
    for (int32_t row = 0; row < rows; ++row) {
        const float v = (float(span.y0 + row) + 0.5f - span.top) / height;
        const SampleAt rowSample = usable ? SampleAlong(v, texture->height, linear) : SampleAt{};
        uint8_t* out = &sprite.rgba[size_t(row) * size_t(columns) * 4];
        for (int32_t column = 0; column < columns; ++column, out += 4) {
            RGBA tinted = usable
                              ? Sample(*texture, columnSamples[size_t(column)], rowSample, linear)
                              : StandIn(across[size_t(column)], v, width, height);
            if (!whiteTint) {
                tinted.red = Multiply(tinted.red, tint.red);
                tinted.green = Multiply(tinted.green, tint.green);
                tinted.blue = Multiply(tinted.blue, tint.blue);
            }
            out[0] = tinted.red;
            out[1] = tinted.green;
            out[2] = tinted.blue;
            out[3] = tinted.alpha;
            // Extend the row's last run or start one.
            if (tinted.alpha == 0) continue;
            const bool opaque = tinted.alpha == 255;
            const bool extends = sprite.runs.size() > sprite.rowRuns[size_t(row)] &&
                                 sprite.runs.back().first + sprite.runs.back().count == column &&
                                 sprite.runs.back().opaque == opaque;
            if (extends)
                ++sprite.runs.back().count;
            else
                sprite.runs.push_back({column, 1, opaque});
        }
        sprite.rowRuns[size_t(row) + 1] = sprite.runs.size();
    }
}

}  // namespace

void SimUseSpriteCache(bool on) {
    SpriteCacheOn() = on;
    TheScaledSprite().made = false;
}

void SimFillRect(const HostRect& rect, RGBA colour) {
    const PixelSpan span = Cover(rect);
    for (int32_t y = span.y0; y < span.y1; ++y) BlendSpan(span.x0, y, span.x1 - span.x0, colour);
}

void SimDrawSpriteOver(const SimTexture* texture, const HostRect& rect, RGBA tint, bool tintAlpha,
                       bool linearFilter) {
    const PixelSpan span = Cover(rect);
    if (span.right - span.left <= 0.0f || span.bottom - span.top <= 0.0f) return;
    if (span.x0 >= span.x1 || span.y0 >= span.y1) return;
    ScaledSprite& sprite = TheScaledSprite();
    if (!SpriteCacheOn() || !Shows(sprite, texture, span, tint, linearFilter))
        MakeScaledSprite(sprite, texture, span, tint, linearFilter);
    // Without the tint's alpha every pixel keeps the texture's own.
    const uint8_t opacity = tintAlpha ? tint.alpha : 255;
    if (opacity == 0) return;
    for (int32_t row = 0; row < span.y1 - span.y0; ++row) {
        const uint8_t* line = &sprite.rgba[size_t(row) * size_t(sprite.width) * 4];
        for (size_t run = sprite.rowRuns[size_t(row)]; run < sprite.rowRuns[size_t(row) + 1];
             ++run) {
            const ScaledSprite::Run& at = sprite.runs[run];
            const uint8_t* pixels = line + size_t(at.first) * 4;
            if (at.opaque && opacity == 255)
                CopyOpaqueSpan(span.x0 + at.first, span.y0 + row, pixels, at.count);
            else
                BlendPixelSpan(span.x0 + at.first, span.y0 + row, pixels, at.count, opacity);
        }
    }
}
