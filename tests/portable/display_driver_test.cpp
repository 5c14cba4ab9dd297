/*
 * Runs the per-frame display driver on a simulated host and checks the slide, the fades of list
 * and panel, list mode's hold on the host's controls, and the loading and release of the device
 * texture. SimDrawFrame advances one frame and leaves only that frame's calls in the record, so
 * PanelDrawn, ListDrawn and PanelFade describe the latest frame. State carried from frame to frame
 * lives in Player: tests set slideOffset, listFade or panelCountdown, then follow them over many
 * frames. The order of calls within a frame matters as well, since a text fade applies to what is
 * drawn after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/player_state.h"
#include "display/display_driver.h"
#include "tests/support/display_fixture.h"
#include "tests/support/txd_builder.h"

namespace {

using DisplayDriver = DisplayTest;

// The sprite is drawn even when its texture is missing, so its call marks a visible panel.
bool PanelDrawn() { return !CallsOf("HostDrawSprite").empty(); }

bool ListDrawn() {
    // Looks for the list's position line, such as "Track 1/1". With start position 0, rfind tests
    // only the beginning of the text. A track title starting with "Track " would be taken for it,
    // so the titles used here avoid that.
    for (const SimDisplayCall& call : CallsOf("HostPrintText"))
        if (call.text.rfind("Track ", 0) == 0) return true;
    return false;
}

// The text fade in force when the sprite was drawn.
float PanelFade() {
    // -1 stands for a frame without a sprite, or a sprite drawn before any fade was set; neither
    // can be mistaken for a real fade.
    float fade = -1.0f;
    for (const SimDisplayCall& call : SimDisplayCalls()) {
        if (call.role == "HostSetTextFade") fade = call.numbers[0];
        // Stops at the sprite, so that a fade set later in the frame does not count.
        if (call.role == "HostDrawSprite") return fade;
    }
    return -1.0f;
}

TEST_F(DisplayDriver, RadioOffAtStartDrawsNothingWhileTheFrameCountRises) {
    MakeCurrent(RadioOffIndex());
    for (uint32_t frame = 1; frame <= 400; ++frame) {
        SimDrawFrame();
        ASSERT_TRUE(SimDisplayCalls().empty()) << frame;
        ASSERT_EQ(Player.drawFrameCount, frame);
    }
    // The start is -400 and each frame covers 8% of the distance left. The 150 units to -250
    // shrink below half a unit after 69 frames, so an exact comparison is valid long before frame
    // 400.
    EXPECT_EQ(Player.slideOffset, -250.0f);  // eased out and snapped
}

TEST_F(DisplayDriver, EaseSnapsWithinHalfAUnitOfTheTarget) {
    struct Case {
        float start;
        bool radioOff;
        float after;
    };
    // The distance is measured after the step: from -0.54 the step leads to -0.54 * 0.92 =
    // -0.4968, which is near enough to snap. The target is 0 for a playing station and -250 for
    // Radio Off; -249.46 tests the snap on that side.
    const Case cases[] = {
        {-0.54f, false, 0.0f},              // lands at -0.4968: snaps
        {-0.56f, false, -0.56f + 0.0448f},  // lands at -0.5152: does not
        {-249.46f, true, -250.0f},
        {-400.0f, false, -368.0f},
    };
    AddFolderStation("One", {{"T", "A", nullptr}});
    for (const Case& c : cases) {
        // The only folder station has index 0.
        MakeCurrent(c.radioOff ? RadioOffIndex() : 0);
        Player.slideOffset = c.start;
        SimDrawFrame();
        EXPECT_FLOAT_EQ(Player.slideOffset, c.after) << c.start;
    }
    EXPECT_EQ(Player.slideOffset, -368.0f);
}

TEST_F(DisplayDriver, SlidingInTheDeviceAppearsOncePastTheHiddenLimit) {
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    int hiddenFrames = 0;
    while (Player.drawFrameCount < 200) {
        SimDrawFrame();
        // The limit itself belongs to the hidden side: at exactly -240 nothing is drawn.
        if (Player.slideOffset <= -240.0f) {
            EXPECT_FALSE(PanelDrawn());
            ++hiddenFrames;
        } else {
            ASSERT_TRUE(PanelDrawn()) << Player.slideOffset;
        }
    }
    EXPECT_EQ(hiddenFrames, 6);  // -400 * 0.92^6 = -242.5, then -223.1
    EXPECT_EQ(Player.slideOffset, 0.0f);
}

TEST_F(DisplayDriver, ChoosingATrackFadesTheListOutOverElevenFrames) {
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    ShowDevice();
    Settings.CONTROL_DISABLE_TOGGLE = 1;
    // With the toggle on, opening the list writes 1 to the host's control flag; the end of the
    // fade has to take it back.
    SetListMode(true);
    ASSERT_EQ(HostControlsDisabled(), 1);
    Player.listFade = 255.0f;
    // A negative step is what makes the list fade out; it is added once a frame.
    Player.listFadeStep = -20.0f;

    std::vector<float> fades;
    for (int frame = 0; frame < 20; ++frame) {
        SimDrawFrame();
        if (!ListDrawn()) continue;
        // The list sets its fade before the panel does, so the first fade call of the frame
        // belongs to it.
        fades.push_back(CallsOf("HostSetTextFade").at(0).numbers[0]);
        EXPECT_TRUE(Player.listMode);
    }
    const std::vector<float> expected = {255, 235, 215, 195, 175, 155, 135, 115, 95, 75, 55};
    EXPECT_EQ(fades, expected);
    // A frame draws at the current fade and then lowers it. The eleventh draws at 55 and leaves
    // 35; the twelfth finds that too low, closes the list without drawing it, and the fade stays
    // at 35.
    EXPECT_FALSE(Player.listMode);
    EXPECT_EQ(HostControlsDisabled(), 0);
    EXPECT_FLOAT_EQ(Player.listFade, 35.0f);
}

// The host's text fade does not reach the boxes behind the list's rows, so
// their alpha of 187 fades with the list by their own colour.
TEST_F(DisplayDriver, TheListsBoxesFadeWithItsRows) {
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    ShowDevice();
    SetListMode(true);
    Player.listFade = 255.0f;
    Player.listFadeStep = -20.0f;

    int listFrames = 0;
    for (int frame = 0; frame < 20; ++frame) {
        SimDrawFrame();
        if (!ListDrawn()) continue;
        ++listFrames;
        for (const DrawnLine& line : DrawnLines()) {
            // The panel's own lines have boxes too, with another fade, so only the list's track
            // row and position line are compared.
            if (line.text != "A - T" && line.text != "Track 1/1") continue;
            SCOPED_TRACE(line.text + " at fade " + std::to_string(line.fade));
            // Alpha is a whole number, so it may differ by up to one: a fade of 235 gives 172.3.
            EXPECT_NEAR(line.boxColour.alpha, line.fade / 255.0f * 187.0f, 1.0f);
            if (line.fade == 255.0f) {
                EXPECT_EQ(line.boxColour.alpha, 187);
            }
        }
    }
    // Proves that the checks inside the loop ran; with no list drawn they would all be skipped.
    EXPECT_EQ(listFrames, 11);
}

TEST_F(DisplayDriver, ListModeEndsWithoutTouchingTheHostWhenTheToggleIsOff) {
    Settings.CONTROL_DISABLE_TOGGLE = 0;
    // A value the host holds for its own reasons. With the toggle off, neither opening nor closing
    // the list may overwrite it.
    HostControlsDisabled() = 1;
    SetListMode(true);
    EXPECT_TRUE(Player.listMode);
    SetListMode(false);
    EXPECT_FALSE(Player.listMode);
    EXPECT_EQ(HostControlsDisabled(), 1);
}

TEST_F(DisplayDriver, PanelCountdownFromTwoHundred) {
    Settings.FADE_OUT_MP3_STATION = 1;
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    ShowDevice();
    Player.panelCountdown = 200;

    std::vector<float> fades;
    std::vector<int> alphas;
    // 60 frames more than the panel can last, so that a panel coming back or a countdown going
    // below 0 would show.
    for (int frame = 0; frame < 260; ++frame) {
        SimDrawFrame();
        if (!PanelDrawn()) continue;
        fades.push_back(PanelFade());
        alphas.push_back(CallsOf("HostDrawSprite")[0].colours[0].alpha);
    }
    // The countdown falls before the drawing, so frame i draws at 199 - i. The last drawn frame
    // has countdown 0 and fade 0; the panel is skipped from the next one on.
    ASSERT_EQ(fades.size(), 200u);  // 149 opaque, 50 fading, one at 0
    for (size_t i = 0; i < 149; ++i) {
        // 995 down to 255 by the countdown; the host's fade ends at opaque.
        EXPECT_EQ(fades[i], std::min(float(199 - i) * 5.0f, 255.0f)) << i;
        EXPECT_EQ(alphas[i], 255) << i;
    }
    // Countdown 50 is the first below opaque: 50 * 5 = 250. From here the sprite's alpha and the
    // text fade are equal.
    for (size_t i = 149; i < 200; ++i) {
        EXPECT_EQ(fades[i], float(199 - i) * 5.0f) << i;
        EXPECT_EQ(alphas[i], int(199 - i) * 5) << i;
    }
    EXPECT_EQ(Player.panelCountdown, 0);
}

TEST_F(DisplayDriver, AnOpenListHoldsTheCountdownAt51) {
    Settings.FADE_OUT_MP3_STATION = 1;
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    ShowDevice();
    Player.panelCountdown = 0;
    SimDrawFrame();
    EXPECT_FALSE(PanelDrawn());

    Player.listMode = true;
    Player.listFade = 255.0f;
    // A step of 0 keeps the list at full fade, so it does not close by itself during the test.
    Player.listFadeStep = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        SimDrawFrame();
        EXPECT_TRUE(PanelDrawn());
        EXPECT_EQ(PanelFade(), 255.0f);
        // 51 is the smallest countdown that is still opaque (51 * 5 = 255). An open list lifts the
        // countdown from 0 to 51 and keeps it there, so the first frame after closing draws at 50
        // * 5 = 250.
        EXPECT_EQ(Player.panelCountdown, 51);
    }
    Player.listMode = false;
    SimDrawFrame();
    EXPECT_EQ(PanelFade(), 250.0f);  // closing starts the fade-out at once
}

TEST_F(DisplayDriver, FadeSettingOffOrRadioOffLeavesTheCountdownAlone) {
    MakeCurrent(AddFolderStation("One", {{"T", "A", nullptr}}));
    ShowDevice();
    // Low enough to dim the panel to 30 or less if the countdown were used.
    Player.panelCountdown = 7;
    for (int frame = 0; frame < 10; ++frame) {
        SimDrawFrame();
        EXPECT_EQ(PanelFade(), 255.0f);
    }
    EXPECT_EQ(Player.panelCountdown, 7);

    Settings.FADE_OUT_MP3_STATION = 1;
    MakeCurrent(RadioOffIndex());
    Player.listMode = false;
    Player.slideOffset = -100.0f;  // sliding out, still visible
    SimDrawFrame();
    EXPECT_TRUE(PanelDrawn());
    EXPECT_EQ(PanelFade(), 255.0f);
    EXPECT_EQ(Player.panelCountdown, 7);
}

TEST_F(DisplayDriver, OpeningTheListOnRadioOffSlidesTheDeviceIn) {
    MakeCurrent(RadioOffIndex());
    Player.slideOffset = -250.0f;
    Player.listMode = true;
    Player.listFade = 255.0f;
    SimDrawFrame();
    // An open list makes 0 the target even on Radio Off: -250 * 0.92 = -230, which is already past
    // the hidden limit of -240.
    EXPECT_FLOAT_EQ(Player.slideOffset, -230.0f);
    EXPECT_TRUE(PanelDrawn());
    EXPECT_FALSE(ListDrawn());
    EXPECT_EQ(DrawnLines().at(0).text, "Radio OFF");
}

TEST_F(DisplayDriver, ReloadedRightEdgeMovesTargetAndHiddenLimit) {
    MakeCurrent(RadioOffIndex());
    Player.slideOffset = -235.0f;  // sliding out towards -250, still shown
    SimDrawFrame();
    // 8% of the 15 units left: -235 - 1.2.
    EXPECT_FLOAT_EQ(Player.slideOffset, -236.2f);
    EXPECT_TRUE(PanelDrawn());

    Settings.JUKELO_POS.right = 150.0f;  // target -200, hidden from -190 on
    SimDrawFrame();
    // The new target -200 is 36.2 units to the right, so the device turns round and reaches about
    // -233.3, which is hidden under the new limit of -190.
    EXPECT_FLOAT_EQ(Player.slideOffset, -236.2f + 36.2f * 0.08f);
    EXPECT_FALSE(PanelDrawn());

    Settings.JUKELO_POS.right = 300.0f;  // target -350, hidden from -340 on
    SimDrawFrame();
    // The same position, now easing towards -350, lies well to the right of the limit -340 and
    // shows again. Both values must therefore be worked out from the setting in each frame.
    EXPECT_TRUE(PanelDrawn());
}

TEST_F(DisplayDriver, TextureLoadsFromTheGameFolderAndIsReleasedOnce) {
    SimTexture device;
    device.name = "JK_2001";
    device.width = 2;
    device.height = 1;
    device.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
    game.MakeDir("models");
    ASSERT_TRUE(SimWriteTextureDictionary(
        (game.path() / "models" / "jukelo_iii.txd").string().c_str(), {device}));
    LoadDeviceTexture();
    const auto loads = CallsOf("HostLoadTextureDictionary");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].text, std::string(GamePath("")) + "models\\jukelo_iii.txd");
    // The lookup uses lower case while the file says "JK_2001", so names must match without regard
    // to case.
    EXPECT_EQ(CallsOf("HostFindTexture").at(0).text, "jk_2001");
    ASSERT_NE(Player.textureDictionary, nullptr);
    EXPECT_NE(Player.deviceSprite.texture, nullptr);

    ReleaseDeviceTexture();
    EXPECT_EQ(Player.textureDictionary, nullptr);
    EXPECT_EQ(Player.deviceSprite.texture, nullptr);
    SimClearDisplayCalls();
    ReleaseDeviceTexture();
    // The first release set both pointers to null, and a second one must not reach the host at
    // all.
    EXPECT_TRUE(SimDisplayCalls().empty());
}

// A skin maker's file: a compressed texture found by name among others,
// decoded at its first level; a file with one fault gives no dictionary.
TEST_F(DisplayDriver, ASkinMakersDictionaryPreviewsAndABrokenOneLoadsNothing) {
    txd::Block other;
    other.name = "background";
    other.levelData = {{1, 2, 3, 4}};
    txd::Block device;
    device.name = "JK_2001";
    device.rasterFormat = 0x8200;
    device.depth = 16;
    device.width = device.height = 4;
    device.compression = 1;
    // Each level holds 8 bytes, because the 2x2 and 1x1 levels still fill a whole 4x4 block.
    device.levels = 3;
    // Only the first level has bytes other than 0, so the pixel check below shows which level was
    // decoded.
    device.levelData = {{0xE0, 0x07, 0x00, 0x00, 0, 0, 0, 0}, txd::Bytes(8, 0), txd::Bytes(8, 0)};
    // The wanted texture comes second, so taking the first one in the file would fail.
    const txd::Bytes file = txd::File({other, device});
    game.WriteFile("models/jukelo_iii.txd", std::string(file.begin(), file.end()));
    LoadDeviceTexture();
    ASSERT_NE(Player.deviceSprite.texture, nullptr);
    // In the simulation the host's opaque texture pointer really points to a SimTexture.
    const auto* texture = reinterpret_cast<const SimTexture*>(Player.deviceSprite.texture);
    EXPECT_EQ(texture->width, 4u);
    EXPECT_EQ(std::vector<uint8_t>(texture->rgba.begin(), texture->rgba.begin() + 4),
              (std::vector<uint8_t>{0, 255, 0, 255}));
    ReleaseDeviceTexture();

    device.levelCounts = {8, 8, 4};  // the last level's count is wrong
    const txd::Bytes broken = txd::File({other, device});
    game.WriteFile("models/jukelo_iii.txd", std::string(broken.begin(), broken.end()));
    LoadDeviceTexture();
    // One wrong count rejects the whole file, including the sound texture before the faulty one.
    EXPECT_EQ(Player.textureDictionary, nullptr);
    EXPECT_EQ(Player.deviceSprite.texture, nullptr);
}

TEST_F(DisplayDriver, MissingTextureLeavesTheSpriteWithoutTextureAndStillDraws) {
    game.WriteFile("models/jukelo_iii.txd", "not a dictionary");
    LoadDeviceTexture();
    EXPECT_EQ(Player.textureDictionary, nullptr);
    EXPECT_EQ(Player.deviceSprite.texture, nullptr);
    // With no dictionary there is nothing to search, so the lookup must not be called.
    EXPECT_TRUE(CallsOf("HostFindTexture").empty());

    MakeCurrent(RadioOffIndex());
    Player.listMode = true;
    Player.listFade = 255.0f;
    ShowDevice();
    SimDrawFrame();
    ASSERT_TRUE(PanelDrawn());
    // The fifth number of the sprite call tells whether a texture is set; 0 means none.
    EXPECT_EQ(CallsOf("HostDrawSprite")[0].numbers[4], 0.0f);
}

TEST_F(DisplayDriver, TheDrawingEventRunsTheDriver) {
    SimStartGraphics();  // start-up loads the texture and selects Radio Off
    EXPECT_EQ(CallsOf("HostLoadTextureDictionary").size(), 1u);
    SimRunFrames(3, 33);
    // Each simulated frame raises the drawing event once, and the driver counts once per event.
    EXPECT_EQ(Player.drawFrameCount, 3u);
}

}  // namespace
