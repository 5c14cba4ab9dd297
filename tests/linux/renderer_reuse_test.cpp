// What the renderer keeps from one frame to the next (the sprite scaled to
// its rectangle, and the box drawn over last frame, which is all a new frame
// puts back) never shows in a picture: every frame of a run that changes the
// sprite's rectangle, tint, filter and texture between frames is the frame
// drawn with nothing kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/media/sim_shapes.h"
#include "backends/sim/sim_display.h"
#include "backends/sim/sim_texture_dictionary.h"
#include "core/host_game.h"
#include "tests/support/display_fixture.h"

namespace {

// 8 x 8 texels in every kind of alpha (clear, partly clear, solid), their
// colours depending on `seed`.
SimTexture Pattern(const char* name, uint8_t seed) {
    SimTexture texture;
    texture.name = name;
    texture.width = texture.height = 8;
    // The channels stay below 256 for seeds up to 38, so the casts wrap nothing here: with seed 6
    // the reddest column gives 6 + 31 * 7 = 223, and with seed 0 blue peaks at 200 + 7 * 7 = 249.
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const uint8_t alphas[] = {0, 255, 255, 90, 255, 200, 255, 30};
            texture.rgba.push_back(uint8_t(seed + 31 * x));
            texture.rgba.push_back(uint8_t(seed * 3 + 17 * y));
            texture.rgba.push_back(uint8_t(200 - seed + 7 * (x ^ y)));
            // A row holds all eight alphas once, moved on by three places from the row above. With
            // seed 0, x = 2 and y = 1 pick entry 5, which is 200; seed 3 picks entry 0, which is
            // clear.
            texture.rgba.push_back(alphas[(x + 3 * y + seed) % 8]);
        }
    }
    return texture;
}

// Replacement draws the texture named "first" from the second dictionary. DrawAll swaps
// dictionaries once and never back, so rows using First or Second must stand before the first
// Replacement row.
enum class Texture { None, First, Second, Replacement };

// One frame: the sprite as drawn, and a box and a text somewhere else (or
// not), which the next frame must not show again.
struct Frame {
    const char* what;
    Texture texture;
    HostRect rect;  // left, bottom, right, top
    RGBA tint;
    bool tintAlpha;
    bool linear;
    bool boxAndText;
};

constexpr RGBA White = {255, 255, 255, 255};
// Bottom is the larger number, as y grows downwards. The sprite is 160 by 200, so a texel covers
// 20 by 25 pixels.
constexpr HostRect Place = {100.0f, 300.0f, 260.0f, 100.0f};

// Order matters: a row is tested against what the rows before it left behind, and its picture must
// differ from that of the row just above. A new row therefore needs a visible change; "fully
// faded" has one only because the box and text before it go away.
const Frame Frames[] = {
    {"first texture", Texture::First, Place, White, true, true, true},
    {"the same again, nothing else", Texture::First, Place, White, true, true, false},
    {"right by part of a pixel",
     Texture::First,
     {100.3f, 300, 260.3f, 100},
     White,
     true,
     true,
     false},
    {"down by part of a pixel",
     Texture::First,
     {100.3f, 300.3f, 260.3f, 100.3f},
     White,
     true,
     true,
     false},
    {"moved by whole pixels", Texture::First, {140, 330, 300, 130}, White, true, true, true},
    {"made wider", Texture::First, {140, 330, 340, 130}, White, true, true, false},
    {"made taller", Texture::First, {140, 380, 340, 130}, White, true, true, false},
    {"made larger", Texture::First, {60, 420, 380, 40}, White, true, true, false},
    {"made smaller", Texture::First, {150, 200, 190, 160}, White, true, true, false},
    {"back in place", Texture::First, Place, White, true, true, true},
    {"tinted", Texture::First, Place, {200, 120, 90, 255}, true, true, false},
    {"another tint colour", Texture::First, Place, {200, 120, 91, 255}, true, true, false},
    {"half faded", Texture::First, Place, {200, 120, 91, 128}, true, true, true},
    {"tint alpha ignored", Texture::First, Place, {200, 120, 91, 128}, false, true, false},
    {"nearest texels", Texture::First, Place, White, true, false, false},
    {"linear again", Texture::First, Place, White, true, true, false},
    {"second texture", Texture::Second, Place, White, true, true, false},
    {"first texture again", Texture::First, Place, White, true, true, false},
    {"a new dictionary where the first was", Texture::Replacement, Place, White, true, true, false},
    {"no texture", Texture::None, Place, White, true, true, true},
    {"no texture, moved", Texture::None, {110, 310, 270, 110}, White, true, true, false},
    {"partly off the screen", Texture::Replacement, {-60, 520, 120, 380}, White, true, true, false},
    {"off the screen", Texture::Replacement, {700, 300, 900, 100}, White, true, true, true},
    {"fully faded", Texture::Replacement, Place, {255, 255, 255, 0}, true, true, false},
    {"shown again", Texture::Replacement, Place, White, true, true, false},
};

class RendererReuse : public DisplayTest {
protected:
    bool PaintsPixels() const override { return true; }
    void SetUp() override {
        DisplayTest::SetUp();
        // A failure here or below ends SetUp, and the test body is then not run.
        ASSERT_TRUE(SimHasFramebuffer());
        game.MakeDir("models");
        first = (game.path() / "models" / "first.txd").string();
        replacement = (game.path() / "models" / "replacement.txd").string();
        ASSERT_TRUE(
            SimWriteTextureDictionary(first.c_str(), {Pattern("first", 0), Pattern("second", 5)}));
        // The same names and sizes, other pixels.
        ASSERT_TRUE(SimWriteTextureDictionary(replacement.c_str(),
                                              {Pattern("first", 3), Pattern("second", 6)}));
    }
    void TearDown() override {
        // The test body switches both off. TearDown also runs after a failed assertion, so later
        // tests do not inherit the slow path.
        SimUseSpriteCache(true);
        Framebuffer().restoreDrawnBoxOnly = true;
        DisplayTest::TearDown();
    }

    // Draws all rows in order and returns one picture for each. It loads and destroys its own
    // dictionaries, so a second call starts again from the first file.
    std::vector<std::vector<RGBA>> DrawAll() {
        std::vector<std::vector<RGBA>> pictures;
        DictionaryHandle dictionary = SimLoadTextureDictionary(first.c_str());
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(dictionary, nullptr);
        bool replaced = false;
        uint16_t text[16];
        HostAsciiToWide("Jukelo", text);
        for (const Frame& frame : Frames) {
            if (frame.texture == Texture::Replacement && !replaced) {
                // Released first, so the new textures may well take the old
                // ones' addresses.
                SimDestroyTextureDictionary(dictionary);
                dictionary = SimLoadTextureDictionary(replacement.c_str());
                EXPECT_NE(dictionary, nullptr);
                replaced = true;
            }
            const char* name = frame.texture == Texture::Second ? "second" : "first";
            // Built and looked up anew for each frame, so no handle into a destroyed dictionary is
            // drawn.
            HostSprite sprite = {nullptr};
            if (frame.texture != Texture::None)
                sprite.texture = reinterpret_cast<TextureHandle>(
                    const_cast<SimTexture*>(SimFindTextureIn(dictionary, name)));
            // Without this check a failed lookup would draw as "no texture" in both runs, and the
            // pictures could agree without testing the row.
            EXPECT_TRUE(frame.texture == Texture::None || sprite.texture != nullptr) << frame.what;

            SimDisplayBeginFrame();
            // Both states are set for every frame, before the sprite is drawn, so none carries
            // over from the row before.
            HostSetRenderState(SimRenderStateVertexAlpha, frame.tintAlpha ? 1 : 0);
            HostSetRenderState(SimRenderStateFilter, frame.linear ? 2 : 1);
            HostDrawSprite(sprite, frame.rect, frame.tint);
            if (frame.boxAndText) {
                // Sprites on the screen reach x = 380 at most, while the box starts at 400 and the
                // text at 420. Leftovers in the next frame would thus not be hidden under its
                // sprite.
                HostDrawRect(HostRect{400, 460, 620, 380}, RGBA{10, 200, 30, 160});
                HostPrintText(420, 20, text);
            }
            // Copied out before the next frame draws over it, row by row: pixel (x, y) is at y *
            // width + x.
            std::vector<RGBA> picture;
            for (int32_t y = 0; y < SimFrameHeight(); ++y)
                for (int32_t x = 0; x < SimFrameWidth(); ++x)
                    picture.push_back(SimFramePixel(x, y));
            pictures.push_back(std::move(picture));
        }
        SimDestroyTextureDictionary(dictionary);
        return pictures;
    }

    std::string first;
    std::string replacement;
};

TEST_F(RendererReuse, EveryFrameIsTheFrameDrawnWithNothingKept) {
    // This run relies on both switches being on; the second, with them off, gives the reference
    // pictures.
    const std::vector<std::vector<RGBA>> kept = DrawAll();
    SimUseSpriteCache(false);
    Framebuffer().restoreDrawnBoxOnly = false;
    const std::vector<std::vector<RGBA>> fresh = DrawAll();
    ASSERT_EQ(kept.size(), std::size(Frames));
    // Equal counts make the indexing of both lists below valid.
    ASSERT_EQ(fresh.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(Frames[i].what);
        ASSERT_EQ(kept[i].size(), size_t(SimFrameWidth()) * size_t(SimFrameHeight()));
        // Counted first, so a bad frame gives one failure with its number of wrong pixels, not one
        // failure for each pixel.
        size_t differing = 0;
        for (size_t p = 0; p < kept[i].size(); ++p) differing += kept[i][p] != fresh[i][p];
        EXPECT_EQ(differing, 0u);
    }
    // Each frame draws something the frame before did not.
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_NE(kept[i], kept[i - 1]) << Frames[i].what;
}

}  // namespace
