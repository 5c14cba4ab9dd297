#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "backends/posix/posix_read_only.h"
#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "core/player_state.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/folder_stations.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;

namespace {

class StartupLogReadOnly : public PluginTest {
protected:
    void TearDown() override {
        PosixSetReadOnly(false);
        PluginTest::TearDown();
    }
};

// A game folder on a disk the plug-in cannot write: no log, an old log and
// the settings stay as they were, and the plug-in starts as it would anyway.
// What the log would have said goes to the debugger's output instead.
TEST_F(StartupLogReadOnly, LeavesTheFolderAsItWasAndStarts) {
    MakeStationFolders(game, {{"Alpha", {1000, 2000}}});
    game.WriteFile("scripts/jukelo.log", "the last start-up's log\r\n");
    game.WriteFile("scripts/jukelo.ini", "[KEYBINDS]\r\nNEXT_TRACK=35\r\n");
    const auto before = FolderSnapshot(game.path());
    PosixSetReadOnly(true);
    SimStartGraphics();
    EXPECT_TRUE(Player.startedUp);
    EXPECT_EQ(Player.folderCount, 1);
    EXPECT_EQ(Player.stations[0].trackCount, 2);
    EXPECT_EQ(FolderSnapshot(game.path()), before);
    const std::string& said = Sim().lastDebugText;
    EXPECT_NE(said.find("Jukelo "), std::string::npos) << said;
    EXPECT_NE(said.find("Alpha"), std::string::npos) << said;
}

TEST_F(StartupLogReadOnly, AWritableFolderSendsNothingToTheDebugger) {
    MakeStationFolders(game, {{"Alpha", {1000}}});
    game.WriteFile("scripts/jukelo.ini", "[KEYBINDS]\r\nNEXT_TRACK=35\r\n");
    SimStartGraphics();
    EXPECT_TRUE(Player.startedUp);
    EXPECT_TRUE(fs::exists(fs::path(game.path()) / "scripts" / "jukelo.log"));
    EXPECT_EQ(Sim().lastDebugText, "");
}

}  // namespace
