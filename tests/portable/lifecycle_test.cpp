#include <gtest/gtest.h>

#include <cstring>

#include "config/settings.h"
#include "core/kit.h"
#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "tests/support/plugin_fixture.h"

namespace {

using Lifecycle = PluginTest;

TEST_F(Lifecycle, HomeRegistersOneHandlerOnEachEventInOrder) {
    ASSERT_EQ(GraphicsInitEvent.count, 1u);
    ASSERT_EQ(FrameProcessEvent.count, 1u);
    ASSERT_EQ(FrameDrawEvent.count, 1u);
    ASSERT_EQ(GraphicsShutdownEvent.count, 1u);
    EXPECT_EQ(GraphicsInitEvent.handlers[0], &OnGraphicsInit);
    EXPECT_EQ(FrameProcessEvent.handlers[0], &OnFrameProcess);
    EXPECT_EQ(FrameDrawEvent.handlers[0], &OnFrameDraw);
    EXPECT_EQ(GraphicsShutdownEvent.handlers[0], &OnGraphicsShutdown);
}

TEST_F(Lifecycle, StartUpStampsEveryRadioStationWithTheTickCountAndClearsLatches) {
    SimConfig config;
    config.startTick = 4242;
    StartHost(config);
    std::memset(Player.keyLatch, 1, sizeof Player.keyLatch);
    SimStartGraphics();
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(Player.radioTickStamp[r], 4242u) << r;
        EXPECT_EQ(Player.radioPositionMs[r], 0) << r;
    }
    EXPECT_EQ(Player.radioTickStamp[9], 0u);
    for (uint8_t latch : Player.keyLatch) EXPECT_EQ(latch, 0);
}

TEST_F(Lifecycle, ReloadHandlerRunsAfterThePlaybackServiceWhenAReloadKeyIsSet) {
    SimStartGraphics();
    ASSERT_NE(Settings.RELOAD_CONFIG_KEY, 0);
    ASSERT_EQ(FrameProcessEvent.count, 2u);
    EXPECT_EQ(FrameProcessEvent.handlers[0], &OnFrameProcess);
}

TEST_F(Lifecycle, ResetReturnsEveryFieldToItsLoadValue) {
    SimStartGraphics();
    Player.slideOffset = 3.0f;
    Player.volume = 5;
    Player.currentStation = 4;
    Player.drawFrameCount = 99;
    Player.listMode = true;
    Player.stations[2].trackCount = 3;
    Settings.NEXT_TRACK = 1;
    Settings.JUKELO_POS.top = 1.0f;

    ResetPluginToLoaded();

    const PlayerState loaded{};
    EXPECT_EQ(std::memcmp(&Player, &loaded, sizeof loaded), 0);
    EXPECT_EQ(Player.slideOffset, -400.0f);
    EXPECT_EQ(Player.volume, 64);
    EXPECT_EQ(Settings.NEXT_TRACK, 34);
    EXPECT_EQ(Settings.JUKELO_POS.top, 300.0f);
    EXPECT_EQ(GraphicsInitEvent.count, 1u);
    EXPECT_EQ(FrameProcessEvent.count, 1u);
    EXPECT_EQ(FrameDrawEvent.count, 1u);
    EXPECT_EQ(GraphicsShutdownEvent.count, 1u);
}

}  // namespace
