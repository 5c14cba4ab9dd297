/*
 * Checks that BindStreamApi fills the nine stream function pointers in Player.streamApi from
 * mss32.dll, and what is left in them when the library or one of its exports is absent. Bound
 * gives the pointers by number, so that the tests can loop over them beside StreamApiExportNames.
 */
#include <gtest/gtest.h>

#include "core/player_state.h"
#include "core/stream_api.h"
#include "tests/support/plugin_fixture.h"

namespace {

using StreamApiBinding = PluginTest;

// The nine pointers in lookup order.
ProcAddress Bound(int i) {
    // The casts give nine different function types one comparable type. The order has to match
    // StreamApiExportNames, because the tests use one index for both.
    const StreamApi& api = Player.streamApi;
    const ProcAddress pointers[9] = {
        reinterpret_cast<ProcAddress>(api.AIL_close_stream),
        reinterpret_cast<ProcAddress>(api.AIL_stream_ms_position),
        reinterpret_cast<ProcAddress>(api.AIL_set_stream_ms_position),
        reinterpret_cast<ProcAddress>(api.AIL_open_stream),
        reinterpret_cast<ProcAddress>(api.AIL_pause_stream),
        reinterpret_cast<ProcAddress>(api.AIL_start_stream),
        reinterpret_cast<ProcAddress>(api.AIL_set_stream_volume),
        reinterpret_cast<ProcAddress>(api.AIL_stream_status),
        reinterpret_cast<ProcAddress>(api.AIL_service_stream),
    };
    return pointers[i];
}

TEST_F(StreamApiBinding, BindsAllNineByTheirDecoratedNames) {
    BindStreamApi();
    ModuleHandle module = PlatformGetModuleHandle("mss32.dll");
    ASSERT_NE(module, nullptr);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(StreamApiExportNames[i]);
        EXPECT_NE(Bound(i), nullptr);
        EXPECT_EQ(Bound(i), PlatformGetProcAddress(module, StreamApiExportNames[i]));
    }
}

TEST_F(StreamApiBinding, LibraryMissingBindsNothing) {
    SimRemoveModule("mss32.dll");
    BindStreamApi();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Bound(i), nullptr);
}

TEST_F(StreamApiBinding, LibraryNotYetLoadedIsLoaded) {
    // The module exists but is not loaded, so binding has to load it rather than only look up a
    // handle.
    SimFindModule("mss32.dll")->loaded = false;
    BindStreamApi();
    EXPECT_TRUE(SimFindModule("mss32.dll")->loaded);
    for (int i = 0; i < 9; ++i) EXPECT_NE(Bound(i), nullptr);
}

TEST_F(StreamApiBinding, EachMissingNameLeavesOnlyItsPointerNone) {
    for (int missing = 0; missing < 9; ++missing) {
        SCOPED_TRACE(StreamApiExportNames[missing]);
        // A fresh host brings back the export removed in the previous pass, and clearing the
        // pointers keeps an earlier binding from hiding a missing one.
        StartHost(SimConfig{});
        Player.streamApi = {};
        SimRemoveExport("mss32.dll", StreamApiExportNames[missing]);
        BindStreamApi();
        // Compares two truth values: the pointer is null exactly when its name is the removed one.
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Bound(i) == nullptr, i == missing) << i;
    }
}

// Start-up and ten frames must get through with null pointers, so nothing may call through them.
TEST_F(StreamApiBinding, StartUpWithoutTheLibraryRunsAndLaterFramesCallNothing) {
    SimRemoveModule("mss32.dll");
    SimStartGraphics();
    SimRunFrames(10, 33);
    EXPECT_TRUE(IsRadioOff());
    EXPECT_EQ(Player.stream, nullptr);
}

}  // namespace
