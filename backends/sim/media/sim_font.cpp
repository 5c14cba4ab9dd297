#include "backends/sim/media/sim_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/media/sim_shapes.h"
#include "backends/sim/sim_renderer.h"

namespace {

constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Without proportional spacing every character takes this part of the em width.
constexpr float FixedAdvanceInEms = 0.6f;

struct HostFont {
    bool tried = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_F26Dot6 sizeX = 0;
    FT_F26Dot6 sizeY = 0;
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

// Sets the face to the em of the text scale; false when the text is too small
// to be drawn at all (or the scale is negative or not a number).
bool SizeFace(FT_Face face, const SimTextState& state) {
    const float width = EmWidth(state) * 64.0f;
    const float height = EmHeight(state) * 64.0f;
    if (!(width >= 1.0f && height >= 1.0f && width < 65536.0f && height < 65536.0f)) return false;
    HostFont& font = Font();
    const auto sizeX = FT_F26Dot6(std::lround(width));
    const auto sizeY = FT_F26Dot6(std::lround(height));
    if (sizeX != font.sizeX || sizeY != font.sizeY) {
        if (FT_Set_Char_Size(face, sizeX, sizeY, 72, 72) != 0) return false;
        font.sizeX = sizeX;
        font.sizeY = sizeY;
    }
    return true;
}

// The pen advance of one character in pixels. Printing and measuring both
// step with this, so a measured width is exactly what is printed.
float Advance(FT_Face face, FT_UInt glyph, const SimTextState& state) {
    if (!state.proportional) return FixedAdvanceInEms * EmWidth(state);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return 0.0f;
    return float(face->glyph->advance.x) / 64.0f;
}

void DrawGlyph(FT_Face face, FT_UInt glyph, float penX, float baseline, RGBA colour) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int32_t left = int32_t(std::lround(penX)) + face->glyph->bitmap_left;
    const int32_t top = int32_t(std::lround(baseline)) - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const uint8_t* line = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (line[column] != 0)
                BlendPixel(left + int32_t(column), top + int32_t(row), colour, line[column]);
    }
}

void DrawRun(FT_Face face, const uint16_t* text, float penX, float baseline, RGBA colour,
             const SimTextState& state) {
    for (const uint16_t* at = text; *at != 0; ++at) {
        const FT_UInt glyph = FT_Get_Char_Index(face, *at);
        const float advance = Advance(face, glyph, state);
        DrawGlyph(face, glyph, penX, baseline, colour);
        penX += advance;
    }
}

uint8_t Faded(uint8_t alpha, float fade) {
    // The host's text fade runs from 0 to 255; larger values draw as 255.
    const float clamped = std::isnan(fade) ? 0.0f : std::clamp(fade, 0.0f, 255.0f);
    return uint8_t(std::lround(float(alpha) * clamped / 255.0f));
}

}  // namespace

float SimFontTextWidth(const uint16_t* text, const SimTextState& state) {
    FT_Face face = Face();
    if (face == nullptr) return SimNullTextWidth(text, state);
    if (!SizeFace(face, state)) return 0.0f;
    float width = 0.0f;
    for (const uint16_t* at = text; *at != 0; ++at)
        width += Advance(face, FT_Get_Char_Index(face, *at), state);
    return width;
}

// The line's top is y; the baseline lies a fixed part of the em below it.
// Alignment: x is the left edge, the right edge when aligned right, the middle
// when centred. The drop shadow (offset in pixels down and right) is drawn
// first in the shadow colour, the background box (when on) behind both.
void SimFontPrint(float x, float y, const uint16_t* text, const SimTextState& state) {
    FT_Face face = Face();
    if (face == nullptr || !SizeFace(face, state)) return;
    const float width = SimFontTextWidth(text, state);
    float left = x;
    if (state.centre)
        left = x - width / 2.0f;
    else if (state.alignRight)
        left = x - width;
    const float baseline = y + SimFontBaselineInEms * EmHeight(state);

    RGBA colour = state.colour;
    colour.alpha = Faded(colour.alpha, state.fade);
    if (state.background) {
        RGBA box = state.backgroundColour;
        box.alpha = Faded(box.alpha, state.fade);
        SimFillRect(HostRect{left, y + EmHeight(state), left + width, y}, box);
    }
    if (state.shadowOffset != 0) {
        RGBA shadow = state.shadowColour;
        shadow.alpha =
            uint8_t((uint32_t(Faded(shadow.alpha, state.fade)) * state.colour.alpha + 127) / 255);
        const float offset = float(state.shadowOffset);
        DrawRun(face, text, left + offset, baseline + offset, shadow, state);
    }
    DrawRun(face, text, left, baseline, colour, state);
}
