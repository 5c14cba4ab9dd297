// The device art the build makes: the file players install, and where the
// default layout prints on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "core/player_state.h"
#include "display/display_driver.h"
#include "formats/texture_dictionary_format.h"
#include "tests/support/display_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> BuiltDictionary() {
    std::ifstream file(JUKELO_DEVICE_TXD, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DeviceArt, TheBuiltDictionaryHoldsTheDeviceAsTheHostNeedsIt) {
    std::vector<TxdTexture> textures;
    std::string why;
    ASSERT_TRUE(ReadTextureDictionary(BuiltDictionary(), textures, why)) << why;
    ASSERT_EQ(textures.size(), 1u);
    const TxdTexture& device = textures[0];
    EXPECT_EQ(device.name, "jk_2001");
    EXPECT_EQ(device.width, 512u);
    EXPECT_EQ(device.height, 512u);
    EXPECT_EQ(TxdPixelFormatName(device), "8888");
    EXPECT_EQ(device.levels, 1);
    EXPECT_TRUE(device.hasAlpha);
    // Rounded corners are see-through, the middle is solid.
    EXPECT_EQ(device.rgba[3], 0);
    EXPECT_EQ(device.rgba[(256 * 512 + 256) * 4 + 3], 255);
}

// A texel of the screen or the helper strip: solid dark blue-green glass.
// The bezel, the body, the knobs and the light all fail this.
bool IsGlass(const uint8_t* texel) {
    const int r = texel[0], g = texel[1], b = texel[2], a = texel[3];
    return a == 255 && b >= r + 8 && std::max({r, g, b}) <= 90;
}

struct Screen {
    int32_t width;
    int32_t height;
};

class DeviceArtLayout : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        game.MakeDir("models");
        fs::copy_file(JUKELO_DEVICE_TXD, game.path() / "models" / "jukelo_iii.txd");
        LoadDeviceTexture();
        SimSetPixelDrawing(false);  // the boxes are measured, not painted
        ASSERT_NE(Player.deviceSprite.texture, nullptr);
        device = reinterpret_cast<const SimTexture*>(Player.deviceSprite.texture);
    }
    void TearDown() override {
        ReleaseDeviceTexture();
        DisplayTest::TearDown();
    }

    // Draws a frame and checks that each expected text is printed (a long
    // text as the window of it that shows) and that every texel under its
    // box is glass.
    void ExpectOnGlass(const std::vector<std::string>& texts, const std::string& state) {
        SimDrawFrame();
        const auto sprites = CallsOf("HostDrawSprite");
        ASSERT_EQ(sprites.size(), 1u) << state;
        const float left = sprites[0].numbers[0], bottom = sprites[0].numbers[1];
        const float right = sprites[0].numbers[2], top = sprites[0].numbers[3];
        const float texelWidth = (right - left) / float(device->width);
        const float texelHeight = (bottom - top) / float(device->height);
        const std::vector<DrawnLine> lines = DrawnLines();
        for (const std::string& text : texts) {
            const DrawnLine* line = nullptr;
            for (const DrawnLine& drawn : lines)
                if (drawn.text == text || (text.size() > 20 && drawn.text.size() == 20 &&
                                           text.find(drawn.text) != std::string::npos))
                    line = &drawn;
            ASSERT_NE(line, nullptr) << state << ": \"" << text << "\" not printed";
            // The texels whose centres lie in the box.
            const auto first = [](float from, float origin, float step) {
                return std::max(0, int(std::ceil((from - origin) / step - 0.5f)));
            };
            const auto last = [](float to, float origin, float step, uint32_t size) {
                return std::min(int(size) - 1, int(std::floor((to - origin) / step - 0.5f)));
            };
            int offGlass = 0;
            for (int ty = first(line->box.top, top, texelHeight);
                 ty <= last(line->box.bottom, top, texelHeight, device->height); ++ty)
                for (int tx = first(line->box.left, left, texelWidth);
                     tx <= last(line->box.right, left, texelWidth, device->width); ++tx)
                    if (!IsGlass(&device->rgba[(size_t(ty) * device->width + size_t(tx)) * 4]))
                        ++offGlass;
            const bool inside = line->box.left >= left && line->box.right <= right &&
                                line->box.top >= top && line->box.bottom <= bottom;
            EXPECT_TRUE(inside && offGlass == 0)
                << state << ": \"" << line->text << "\" box " << line->box.left << ","
                << line->box.top << " to " << line->box.right << "," << line->box.bottom
                << " is not all on the screen or strip (" << offGlass << " texels off)";
        }
    }

    // The same at every scroll position of the long helper texts.
    void ExpectOnGlassWhileScrolling(const std::vector<std::string>& texts,
                                     const std::string& state) {
        // Every window start from the first to the last (60 frames of hold,
        // then one character per 8 frames; the longest helper text moves 19).
        for (uint32_t clock = 0; clock < 60 + 8 * 20; clock += 8) {
            Player.drawFrameCount = clock;
            ExpectOnGlass(texts, state + " at frame " + std::to_string(clock));
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }

    const SimTexture* device = nullptr;
};

TEST_F(DeviceArtLayout, EveryDefaultTextLineLandsOnTheScreenOrTheStrip) {
    const int32_t station = AddFolderStation(
        "Night Bells", {{nullptr, "", "Evening Tones"}, {"Lantern", "Bell Choir", nullptr}});
    const char* radioNames[] = {"Chatterbox", "Rise FM",    "MSX FM",
                                "Head Radio", "Game Radio", "Double Clef FM",
                                "Lips 106",   "Jah Radio",  "Flashback FM"};
    // Positions scale with the screen height; the sizes differ in how the
    // font's glyphs round.
    for (const Screen screen : {Screen{640, 480}, Screen{1280, 720}, Screen{1920, 1080}}) {
        Sim().screenWidth = screen.width;
        Sim().screenHeight = screen.height;
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);

        // The full stack: time, title, album, artist, station.
        MakeCurrent(station, 0);
        SetStreamPosition(3725000, 4000000);
        ShowDevice();
        ExpectOnGlassWhileScrolling({"62:05 / 66:40", "Info unavailable", "Evening Tones",
                                     "Night Bells", "Press L to show list."},
                                    size + " folder station");
        Player.listMode = true;
        Player.listFade = 255.0f;
        ExpectOnGlassWhileScrolling({"Press RET to play song."}, size + " list open");
        Player.listMode = false;

        MakeCurrent(station, 1);
        SetStreamPosition(0, 0);
        ExpectOnGlass({"Lantern", "Bell Choir", "Night Bells"}, size + " no album, no time");

        for (int32_t r = 0; r < 9; ++r) {
            MakeCurrent(Player.folderCount + r);
            ShowDevice();
            ExpectOnGlass({"Info unavailable", "Connecting...", radioNames[r],
                           "Playing in-game radio stations..."},
                          size + " radio " + radioNames[r]);
        }
        ExpectOnGlassWhileScrolling({"Playing in-game radio stations..."}, size + " radio");

        MakeCurrent(Player.folderCount + 9);
        Player.listMode = true;  // keeps the device in view on Radio Off
        Player.listFade = 255.0f;
        ShowDevice();
        ExpectOnGlassWhileScrolling({"Radio OFF", "Press Left or Right to switch channels."},
                                    size + " Radio Off");
        Player.listMode = false;
    }
}

}  // namespace
