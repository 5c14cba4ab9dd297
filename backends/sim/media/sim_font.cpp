#include "backends/sim/media/sim_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/media/sim_shapes.h"
#include "backends/sim/sim_renderer.h"

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Without proportional spacing every character takes this part of the em width.
constexpr float FixedAdvanceInEms = 0.6f;
// The cache starts over when it holds this many glyphs, so a text scale that
// changes every frame cannot make it grow without end.
constexpr size_t MaxCachedGlyphs = 4096;

// The em in FreeType's 26.6 fixed point, as the face is sized for it.
struct FontSize {
    FT_F26Dot6 x = 0;
    FT_F26Dot6 y = 0;
};

// One character rendered at one size: its pen advance and its coverage
// bitmap (rows from the top), placed relative to the pen and the baseline.
struct CachedGlyph {
    float advance = 0.0f;
    int32_t left = 0;
    int32_t top = 0;
    uint32_t width = 0;
    uint32_t rows = 0;
    std::vector<uint8_t> coverage;
};

struct HostFont {
    bool tried = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FontSize faceSize;  // what the face is set to now
    bool cacheOn = true;
    std::unordered_map<uint64_t, CachedGlyph> glyphs;
    CachedGlyph uncached;  // the last glyph rendered while the cache is off
};

HostFont& Font() {
    static HostFont font;
    return font;
}

FT_Face Face() {
    HostFont& font = Font();
    if (!font.tried) {
        font.tried = true;
        if (FT_Init_FreeType(&font.library) != 0) return nullptr;
        if (FT_New_Face(font.library, FontPath, 0, &font.face) != 0) font.face = nullptr;
    }
    return font.face;
}

float EmWidth(const SimTextState& state) { return SimFontEmWidthAtScaleOne * state.scaleX; }

float EmHeight(const SimTextState& state) { return SimFontEmHeightAtScaleOne * state.scaleY; }

// The em of the text scale; false when the text is too small to be drawn at
// all (or the scale is negative or not a number).
bool SizeOf(const SimTextState& state, FontSize& size) {
    const float width = EmWidth(state) * 64.0f;
    const float height = EmHeight(state) * 64.0f;
    if (!(width >= 1.0f && height >= 1.0f && width < 65536.0f && height < 65536.0f)) return false;
    size.x = FT_F26Dot6(std::lround(width));
    size.y = FT_F26Dot6(std::lround(height));
    return true;
}

// Renders one character with FreeType into `glyph`; a character the face
// cannot load advances by nothing and draws nothing.
void Render(FT_Face face, FontSize size, uint16_t character, CachedGlyph& glyph) {
    glyph = CachedGlyph{};
    HostFont& font = Font();
    if (size.x != font.faceSize.x || size.y != font.faceSize.y) {
        if (FT_Set_Char_Size(face, size.x, size.y, 72, 72) != 0) return;
        font.faceSize = size;
    }
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = float(slot->advance.x) / 64.0f;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = bitmap.width;
    glyph.rows = bitmap.rows;
    glyph.coverage.resize(size_t(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row)
        std::copy_n(bitmap.buffer + ptrdiff_t(row) * bitmap.pitch, bitmap.width,
                    glyph.coverage.begin() + ptrdiff_t(row) * bitmap.width);
}

// The character at this size, rendered once and kept: FreeType's hinting and
// rasterising are by far the dearest part of a drawn frame.
const CachedGlyph& Glyph(FT_Face face, FontSize size, uint16_t character) {
    HostFont& font = Font();
    if (!font.cacheOn) {
        Render(face, size, character, font.uncached);
        return font.uncached;
    }
    const uint64_t key = uint64_t(size.x) << 32 | uint64_t(size.y) << 16 | character;
    const auto found = font.glyphs.find(key);
    if (found != font.glyphs.end()) return found->second;
    if (font.glyphs.size() >= MaxCachedGlyphs) font.glyphs.clear();
    CachedGlyph& glyph = font.glyphs[key];
    Render(face, size, character, glyph);
    return glyph;
}

// The pen advance of one character in pixels. Printing and measuring both
// step with this, so a measured width is exactly what is printed.
float Advance(const CachedGlyph& glyph, const SimTextState& state) {
    return state.proportional ? glyph.advance : FixedAdvanceInEms * EmWidth(state);
}

void DrawGlyph(const CachedGlyph& glyph, float penX, float baseline, RGBA colour) {
    const int32_t left = int32_t(std::lround(penX)) + glyph.left;
    const int32_t top = int32_t(std::lround(baseline)) - glyph.top;
    for (uint32_t row = 0; row < glyph.rows; ++row) {
        const uint8_t* line = glyph.coverage.data() + size_t(row) * glyph.width;
        for (uint32_t column = 0; column < glyph.width; ++column)
            if (line[column] != 0)
                BlendPixel(left + int32_t(column), top + int32_t(row), colour, line[column]);
    }
}

void DrawRun(FT_Face face, FontSize size, const uint16_t* text, float penX, float baseline,
             RGBA colour, const SimTextState& state) {
    for (const uint16_t* at = text; *at != 0; ++at) {
        const CachedGlyph& glyph = Glyph(face, size, *at);
        const float advance = Advance(glyph, state);
        DrawGlyph(glyph, penX, baseline, colour);
        penX += advance;
    }
}

}  // namespace

void SimFontUseGlyphCache(bool on) {
    HostFont& font = Font();
    font.cacheOn = on;
    font.glyphs.clear();
}

float SimFontTextWidth(const uint16_t* text, const SimTextState& state) {
    FT_Face face = Face();
    if (face == nullptr) return SimNullTextWidth(text, state);
    FontSize size;
    if (!SizeOf(state, size)) return 0.0f;
    float width = 0.0f;
    for (const uint16_t* at = text; *at != 0; ++at) width += Advance(Glyph(face, size, *at), state);
    return width;
}

// The line's top is y; the baseline lies a fixed part of the em below it.
// Alignment: x is the left edge, the right edge when aligned right, the middle
// when centred. The drop shadow (offset in pixels down and right) is drawn
// first in the shadow colour, the background box (when on) behind both.
void SimFontPrint(float x, float y, const uint16_t* text, const SimTextState& state) {
    FT_Face face = Face();
    FontSize size;
    if (face == nullptr || !SizeOf(state, size)) return;
    const float width = SimFontTextWidth(text, state);
    float left = x;
    if (state.centre)
        left = x - width / 2.0f;
    else if (state.alignRight)
        left = x - width;
    const float baseline = y + SimFontBaselineInEms * EmHeight(state);

    // The fade is applied once, as a cap on the text's alpha (see SimFaded):
    // the panel passes its fade both as the colour's alpha and as the text
    // fade, and its text must fade in a line with the sprite, not squared.
    const RGBA colour = SimFaded(state.colour, state.fade);
    if (state.background)
        SimFillRect(HostRect{left, y + EmHeight(state), left + width, y},
                    SimFaded(state.backgroundColour, state.fade));
    if (state.shadowOffset != 0) {
        // The shadow is as transparent as the text it belongs to.
        RGBA shadow = state.shadowColour;
        shadow.alpha = uint8_t((uint32_t(shadow.alpha) * colour.alpha + 127) / 255);
        const float offset = float(state.shadowOffset);
        DrawRun(face, size, text, left + offset, baseline + offset, shadow, state);
    }
    DrawRun(face, size, text, left, baseline, colour, state);
}
