#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>
// GCC says it builds with the address sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define JUKELO_TEST_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JUKELO_TEST_ASAN_HEAP 1
#endif
#endif
#if defined(JUKELO_TEST_ASAN_HEAP)
// The sanitizer runtime's own count; GCC installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "config/settings.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"
#include "tests/support/plugin_fixture.h"

namespace {

using Lifecycle = PluginTest;

TEST_F(Lifecycle, HomeRegistersOneHandlerOnEachEventInOrder) {
    ASSERT_EQ(GraphicsInitEvent.count, 1u);
    ASSERT_EQ(FrameProcessEvent.count, 1u);
    ASSERT_EQ(FrameDrawEvent.count, 1u);
    ASSERT_EQ(GraphicsShutdownEvent.count, 1u);
    ASSERT_EQ(PluginStopEvent.count, 1u);
    EXPECT_EQ(GraphicsInitEvent.handlers[0], &OnGraphicsInit);
    EXPECT_EQ(FrameProcessEvent.handlers[0], &OnFrameProcess);
    EXPECT_EQ(FrameDrawEvent.handlers[0], &OnFrameDraw);
    EXPECT_EQ(GraphicsShutdownEvent.handlers[0], &OnGraphicsShutdown);
    EXPECT_EQ(PluginStopEvent.handlers[0], &OnPluginStop);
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

TEST_F(Lifecycle, FramesBeforeStartUpLeaveTheHostAlone) {
    // A host that processes and draws frames before graphics initialisation:
    // its music routine keeps working and nothing is drawn.
    const uint32_t music = HostAddress(HostRole::MusicService);
    SimRunFrames(5, 33);
    EXPECT_EQ(ReadCodeByte(music), SimMusicServiceFirstByte);
    EXPECT_EQ(Sim().musicServiceCalls, 5);
    EXPECT_EQ(Sim().patchWrites, 0);
    EXPECT_EQ(Player.musicHold, HostMusicHold::NotChosen);
    EXPECT_EQ(Player.drawFrameCount, 0u);
    EXPECT_TRUE(SimDisplayCalls().empty());

    // From start-up on, both handlers work.
    SimStartGraphics();
    SimRunFrames(2, 33);
    EXPECT_EQ(Player.musicHold, HostMusicHold::ThroughItsCall);
    EXPECT_EQ(Sim().musicServiceCalls, 7);
    EXPECT_EQ(Player.drawFrameCount, 2u);
}

// Bytes the program's heap holds, by the allocator's own figures: the
// sanitizer's allocator where it replaces the C library's, else the C
// library's (the Windows runtime's by a walk over its heap); none where
// neither can tell.
std::optional<size_t> HeapInUse() {
#if defined(JUKELO_TEST_ASAN_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#elif defined(_WIN32)
    // The C runtime's heap, block by block.
    size_t used = 0;
    _HEAPINFO block = {};
    int status = _HEAPOK;
    while ((status = _heapwalk(&block)) == _HEAPOK)
        if (block._useflag == _USEDENTRY) used += block._size;
    if (status != _HEAPEND) return std::nullopt;
    return used;
#else
    return std::nullopt;
#endif
}

TEST_F(Lifecycle, SecondStartUpReleasesTheFirstAndRegistersNothingTwice) {
    const std::vector<int32_t> tenTracks(10, 4000);
    MakeStationFolders(game, {{"A", tenTracks}, {"B", tenTracks}});
    SimSetDisplayRecording(false);
    size_t inUse[10] = {};
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        SimStartGraphics();
        EXPECT_EQ(FrameProcessEvent.count, 2u);  // the reload handler once
        EXPECT_EQ(Player.folderCount, 2);
        EXPECT_TRUE(IsRadioOff());
        EXPECT_EQ(SimOpenStreamCount(), 0);  // the stream of the run before is closed
        EXPECT_EQ(SimHostReadUserTracks(100).size(), 10u);
        SelectStation(1);
        SimRunFrames(3, 100);
        ASSERT_NE(Player.stream, nullptr);
        inUse[run] = HeapInUse().value_or(0);
    }
    if (!HeapInUse())
        GTEST_SKIP() << "the heap's growth is not checked: this C library does not tell how "
                        "much of its heap is in use";
    // Names, paths and twenty records each run: a leak shows as kilobytes a
    // run, steadily. The simulated host's own buffers (decoding, drawing) grow
    // and shrink over the first runs, so the last runs are compared.
    EXPECT_LT(inUse[9], inUse[6] + 2048);
}

}  // namespace
