#include <gtest/gtest.h>

#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/display_driver.h"
#include "tests/support/plugin_fixture.h"

namespace {

using HostControls = PluginTest;

void CloseWithTheListKey() { HandleKey(Settings.BROWSE_LIST); }
void CloseAtTheEndOfTheFade() { SetListMode(false); }

// The setting changes (as a reload changes it) while the list is open: the
// plug-in undoes exactly what it wrote when the list opened.
TEST_F(HostControls, ClosingTheListUndoesWhatOpeningWrote) {
    struct Case {
        const char* what;
        int32_t toggleAtOpen;
        int32_t toggleAtClose;
        void (*close)();
        uint8_t whileOpen;
        uint8_t afterClose;
    };
    // The host holds 1 of its own before the list opens in the last two cases.
    const Case cases[] = {
        {"toggle switched off, list key", 1, 0, CloseWithTheListKey, 1, 0},
        {"toggle switched off, fade", 1, 0, CloseAtTheEndOfTheFade, 1, 0},
        {"toggle kept on, list key", 1, 1, CloseWithTheListKey, 1, 0},
        {"toggle switched on, list key", 0, 1, CloseWithTheListKey, 1, 1},
        {"toggle switched on, fade", 0, 1, CloseAtTheEndOfTheFade, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPluginToLoaded();
        HostControlsDisabled() = c.toggleAtOpen != 0 ? 0 : 1;
        Settings.CONTROL_DISABLE_TOGGLE = c.toggleAtOpen;
        HandleKey(Settings.BROWSE_LIST);
        ASSERT_TRUE(Player.listMode);
        EXPECT_EQ(HostControlsDisabled(), c.whileOpen);

        Settings.CONTROL_DISABLE_TOGGLE = c.toggleAtClose;
        c.close();
        EXPECT_FALSE(Player.listMode);
        EXPECT_EQ(HostControlsDisabled(), c.afterClose);
    }
}

}  // namespace
