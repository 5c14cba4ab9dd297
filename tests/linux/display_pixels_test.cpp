// The simulated host really draws: frames of the panel and of the open list
// written as PNG files and checked pixel by pixel.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sim/media/sim_font.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/display_driver.h"
#include "display/fitted_text.h"
#include "tests/support/display_fixture.h"

namespace {

constexpr RGBA StationInk = {247, 194, 97, 255};
constexpr RGBA CursorInk = {247, 194, 97, 255};

uint8_t Over(uint8_t source, uint8_t alpha, uint8_t under) {
    return uint8_t((source * alpha + under * (255 - alpha) + 127) / 255);
}

// A box colour blended over the host's scene.
RGBA BoxOverScene(RGBA box) {
    return RGBA{Over(box.red, box.alpha, SimSceneColour.red),
                Over(box.green, box.alpha, SimSceneColour.green),
                Over(box.blue, box.alpha, SimSceneColour.blue), 255};
}

bool Near(RGBA a, RGBA b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Whether some pixel of the rectangle has (nearly) this colour.
bool ColourInside(const HostRect& box, RGBA colour) {
    for (int y = int(std::ceil(box.top)); y < int(box.bottom); ++y)
        for (int x = int(std::ceil(box.left)); x < int(box.right); ++x)
            if (Near(SimFramePixel(x, y), colour, 2)) return true;
    return false;
}

const DrawnLine* LineWithText(const std::vector<DrawnLine>& lines, const std::string& text) {
    for (const DrawnLine& line : lines)
        if (line.text == text) return &line;
    return nullptr;
}

std::vector<uint8_t> ReadPng(const std::filesystem::path& path, int32_t* width, int32_t* height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) pixels.clear();
    *width = int32_t(image.width);
    *height = int32_t(image.height);
    return pixels;
}

std::vector<RGBA> WholeFrame() {
    std::vector<RGBA> pixels;
    for (int32_t y = 0; y < SimFrameHeight(); ++y)
        for (int32_t x = 0; x < SimFrameWidth(); ++x) pixels.push_back(SimFramePixel(x, y));
    return pixels;
}

class DisplayPixels : public DisplayTest {
protected:
    bool PaintsPixels() const override { return true; }
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(SimHasFramebuffer());
    }
    void ExpectPngIsTheFrame(const std::filesystem::path& path) {
        ASSERT_TRUE(SimWriteFramePng(path.string().c_str()));
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> png = ReadPng(path, &width, &height);
        ASSERT_EQ(width, SimFrameWidth());
        ASSERT_EQ(height, SimFrameHeight());
        ASSERT_EQ(png.size(), size_t(width) * size_t(height) * 4);
        for (int32_t y = 0; y < height; y += 7) {
            for (int32_t x = 0; x < width; x += 5) {
                const RGBA pixel = SimFramePixel(x, y);
                const uint8_t* p = &png[(size_t(y) * size_t(width) + size_t(x)) * 4];
                ASSERT_EQ((RGBA{p[0], p[1], p[2], p[3]}), pixel) << x << "," << y;
            }
        }
    }
    // A folder station playing a track, the device shown, the station lines
    // to the right of the device, over the host's scene.
    void PanelOnAFolderStation() {
        MakeCurrent(AddFolderStation("Chill Hill", {{"Lullaby", "Lilith", "Hills"}}));
        SetStreamPosition(61000, 180000);
        ShowDevice();
        Settings.STATION_START_X = 240.0f;
    }
};

TEST_F(DisplayPixels, NothingIsDrawnWhileTheDeviceIsHidden) {
    MakeCurrent(RadioOffIndex());
    for (int frame = 0; frame < 30; ++frame) SimDrawFrame();
    ASSERT_EQ(SimFrameWidth(), 640);
    ASSERT_EQ(SimFrameHeight(), 480);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(SimFramePixel(x, y), SimSceneColour) << x << "," << y;
    ExpectPngIsTheFrame(game.path() / "hidden.png");
}

TEST_F(DisplayPixels, PanelOfAFolderStation) {
    PanelOnAFolderStation();
    SimDrawFrame();
    ExpectPngIsTheFrame(game.path() / "panel.png");

    const std::vector<DrawnLine> lines = DrawnLines();
    const DrawnLine* name = LineWithText(lines, "Chill Hill");
    ASSERT_NE(name, nullptr);
    // The box in the left padding, beside the text.
    const int32_t row = int32_t((name->box.top + name->box.bottom) / 2.0f);
    EXPECT_EQ(SimFramePixel(int32_t(name->box.left) + 0, row), BoxOverScene(name->boxColour));
    EXPECT_TRUE(ColourInside(name->box, StationInk));
    // Left of the box is the scene again.
    EXPECT_EQ(SimFramePixel(int32_t(name->box.left) - 1, row), SimSceneColour);

    // The device without its image: the host's grey stand-in.
    const auto sprite = CallsOf("HostDrawSprite").at(0);
    const int32_t middleX = int32_t((sprite.numbers[0] + sprite.numbers[2]) / 2.0f);
    EXPECT_EQ(SimFramePixel(middleX, int32_t(sprite.numbers[1]) - 4), (RGBA{128, 128, 134, 255}));
}

TEST_F(DisplayPixels, OpenList) {
    std::vector<TrackSpec> tracks = {
        {"First", "Lilith", nullptr}, {"Second", "Lilith", nullptr}, {"Third", "Lilith", nullptr}};
    MakeCurrent(AddFolderStation("Chill", tracks));
    ShowDevice();
    SetListMode(true);
    Player.listFade = 255.0f;
    Player.listCursor = 1;
    SimDrawFrame();
    ExpectPngIsTheFrame(game.path() / "list.png");

    const std::vector<DrawnLine> lines = DrawnLines();
    const DrawnLine* cursor = LineWithText(lines, "Lilith - Second");
    const DrawnLine* other = LineWithText(lines, "Lilith - Third");
    const DrawnLine* counter = LineWithText(lines, "Track 2/3");
    ASSERT_TRUE(cursor && other && counter);
    const int32_t row = int32_t((cursor->box.top + cursor->box.bottom) / 2.0f);
    EXPECT_EQ(SimFramePixel(int32_t(cursor->box.left), row), BoxOverScene({0, 0, 0, 187}));
    EXPECT_TRUE(ColourInside(cursor->box, CursorInk));
    EXPECT_FALSE(ColourInside(other->box, CursorInk));
    EXPECT_TRUE(ColourInside(other->box, RGBA{255, 255, 255, 255}));
    EXPECT_TRUE(ColourInside(counter->box, RGBA{255, 255, 255, 255}));
}

TEST_F(DisplayPixels, ATextFadeAbove255DrawsAs255) {
    PanelOnAFolderStation();
    SimDrawFrame();
    const std::vector<RGBA> opaque = [] {
        std::vector<RGBA> pixels;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) pixels.push_back(SimFramePixel(x, y));
        return pixels;
    }();
    Settings.FADE_OUT_MP3_STATION = 1;
    Player.panelCountdown = 200;  // 995 by the countdown; the host gets at most 255
    SimDrawFrame();
    ASSERT_EQ(CallsOf("HostSetTextFade").at(1).numbers[0], 255.0f);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(SimFramePixel(x, y), opaque[size_t(y) * 640 + size_t(x)]) << x << "," << y;
}

// The brightest red of the rectangle's pixels.
uint8_t MostRed(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    uint8_t most = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) most = std::max(most, SimFramePixel(x, y).red);
    return most;
}

// The text fade caps the alpha of text once: a colour whose alpha is already
// the fade is not faded a second time. As in the host, it does not reach a
// filled rectangle, which is drawn at its own colour's alpha.
TEST_F(DisplayPixels, TheTextFadeCapsTextAlphaOnceAndLeavesRectangles) {
    struct Case {
        uint8_t colourAlpha;
        float fade;
        uint8_t drawnAlpha;
    };
    const Case cases[] = {
        {255, 255.0f, 255}, {255, 175.0f, 175}, {255, 55.0f, 55},   {200, 200.0f, 200},
        {146, 200.0f, 146}, {100, 255.0f, 100}, {255, 995.0f, 255}, {255, -3.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.colourAlpha) << " at fade " << c.fade);
        SimDisplayBeginFrame();
        HostSetTextFade(c.fade);
        HostDrawRect(HostRect{10, 60, 60, 10}, RGBA{255, 0, 0, c.colourAlpha});
        EXPECT_EQ(SimFramePixel(30, 30).red, Over(255, c.colourAlpha, SimSceneColour.red));

        // A large "I" without shadow: its stem is fully covered.
        HostTextPresetNumberA(0);
        HostSetTextScale(2.0f, 4.0f);
        HostSetTextColour(RGBA{255, 0, 0, c.colourAlpha});
        const uint16_t text[] = {'I', 0};
        HostPrintText(200.0f, 100.0f, text);
        EXPECT_EQ(MostRed(190, 90, 300, 200), Over(255, c.drawnAlpha, SimSceneColour.red));
    }
}

// A chosen track fades the list out: each of its frames draws the boxes
// behind the rows at their alpha of 187 scaled by the fade.
TEST_F(DisplayPixels, TheListFadesOutWithItsBoxes) {
    std::vector<TrackSpec> tracks = {{"First", "Lilith", nullptr}, {"Second", "Lilith", nullptr}};
    MakeCurrent(AddFolderStation("Chill", tracks));
    ShowDevice();
    SetListMode(true);
    Player.listFade = 255.0f;
    Player.listFadeStep = -20.0f;
    for (int fade = 255; fade > 50; fade -= 20) {
        SCOPED_TRACE(fade);
        SimDrawFrame();
        const std::vector<DrawnLine> lines = DrawnLines();
        const DrawnLine* row = LineWithText(lines, "Lilith - First");
        ASSERT_NE(row, nullptr);
        const int32_t y = int32_t((row->box.top + row->box.bottom) / 2.0f);
        const auto alpha = uint8_t(float(fade) / 255.0f * 187.0f);
        EXPECT_EQ(SimFramePixel(int32_t(row->box.left), y), BoxOverScene({0, 0, 0, alpha}));
    }
    SimDrawFrame();
    EXPECT_FALSE(Player.listMode);
}

// The width the host measures is the width it prints: the text's pixels lie
// within the measured width (plus the one-pixel shadow) and reach its end.
TEST_F(DisplayPixels, MeasuredWidthIsThePrintedWidth) {
    struct Case {
        const char* text;
        bool rightAlign;
    };
    for (const Case& c : {Case{"Jukebox WMW", false}, Case{"Caf\xE9 lllllll W", false},
                          Case{"Right aligned W", true}}) {
        SCOPED_TRACE(c.text);
        SimDisplayBeginFrame();
        HostSetTextScale(0.25f, 0.5357143f);
        HostTextPresetNumberA(1);
        DrawFittedText(300.0f, 200.0f, c.text, RGBA{0, 0, 0, 0}, RGBA{255, 255, 255, 255}, 2.0f,
                       2.0f, 10.0f, 0, c.rightAlign, 0.0f, AutomaticBoxHeight, 0.0f);
        const float width = CallsOf("HostGetTextWidth").at(0).numbers[1];
        ASSERT_GT(width, 40.0f);
        const float left = c.rightAlign ? 300.0f - width : 300.0f;
        int32_t minX = 640, maxX = -1;
        for (int32_t y = 180; y < 230; ++y)
            for (int32_t x = 0; x < 640; ++x)
                if (SimFramePixel(x, y) != SimSceneColour) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_GE(minX, int32_t(std::floor(left)) - 1);
        EXPECT_LE(maxX, int32_t(std::ceil(left + width)) + 1);
        EXPECT_GE(maxX, int32_t(left + width) - 3);
    }
}

// Glyphs kept from earlier frames draw exactly what FreeType renders afresh:
// frames of the panel and the list at changing text scales (a size drawn
// before, a new one, the first again), with long lines scrolling.
TEST_F(DisplayPixels, TheGlyphCacheChangesNoPixel) {
    MakeCurrent(AddFolderStation("A station with a long folder name",
                                 {{"Caf\xE9 \x80 title long enough to scroll", "Lilith", "Hills"},
                                  {"Second", "Someone else", nullptr}}));
    SetStreamPosition(61000, 180000);
    ShowDevice();
    SetListMode(true);
    Player.listFade = 255.0f;
    const Vec2 scales[] = {{0.25f, 0.54f}, {0.5f, 1.1f}, {0.25f, 0.54f}, {0.13f, 0.3f}};
    auto drawFrames = [&] {
        std::vector<std::vector<RGBA>> frames;
        Player.drawFrameCount = 50;
        for (const Vec2& scale : scales) {
            Settings.STATION_TEXT_SCALE = scale;
            Settings.TEXT_SCALE = scale;
            for (int frame = 0; frame < 12; ++frame) SimDrawFrame();
            frames.push_back(WholeFrame());
        }
        return frames;
    };
    const std::vector<std::vector<RGBA>> cached = drawFrames();
    SimFontUseGlyphCache(false);
    const std::vector<std::vector<RGBA>> rendered = drawFrames();
    SimFontUseGlyphCache(true);
    ASSERT_EQ(cached.size(), rendered.size());
    for (size_t i = 0; i < cached.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cached[i], std::vector<RGBA>(cached[i].size(), SimSceneColour));
        EXPECT_TRUE(cached[i] == rendered[i]);
    }
}

TEST_F(DisplayPixels, TheTintAlphaFadesATexturedSprite) {
    SimTexture red;
    red.name = "jk_2001";
    red.width = red.height = 2;
    red.rgba.assign(16, 0);
    for (size_t i = 0; i < 16; i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    game.MakeDir("models");
    ASSERT_TRUE(SimWriteTextureDictionary(
        (game.path() / "models" / "jukelo_iii.txd").string().c_str(), {red}));
    LoadDeviceTexture();
    ASSERT_NE(Player.deviceSprite.texture, nullptr);
    MakeCurrent(RadioOffIndex());
    Player.listMode = true;
    Player.listFade = 255.0f;
    ShowDevice();
    Settings.FADE_OUT_MP3_STATION = 1;
    SimDrawFrame();
    // Sprite corner, away from the texts: pure red.
    const auto sprite = CallsOf("HostDrawSprite").at(0);
    const int32_t x = int32_t(sprite.numbers[0]) + 2;
    const int32_t y = int32_t(sprite.numbers[3]) + 2;
    EXPECT_EQ(SimFramePixel(x, y), (RGBA{255, 0, 0, 255}));

    // Half faded: the sprite drawn directly with tint alpha 128.
    SimDisplayBeginFrame();
    HostSetRenderState(12, 1);
    HostDrawSprite(Player.deviceSprite, HostRect{10, 50, 50, 10}, RGBA{255, 255, 255, 128});
    EXPECT_EQ(SimFramePixel(30, 30),
              (RGBA{Over(255, 128, SimSceneColour.red), Over(0, 128, SimSceneColour.green),
                    Over(0, 128, SimSceneColour.blue), 255}));
    ReleaseDeviceTexture();
}

}  // namespace
