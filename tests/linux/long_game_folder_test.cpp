// A game folder whose path leaves no room for the plug-in's own paths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/player_state.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

using LongGameFolder = PluginTest;

TEST_F(LongGameFolder, NothingIsReadOrWrittenUnderACutPath) {
    // The folder path (with its separator) and "scripts\jukelo.ini" come to
    // 261 bytes: one more than the buffer holds beside its terminator.
    const std::string base = game.str() + "/";
    const size_t folderLength = 261 - std::string("scripts\\jukelo.ini").size();
    const fs::path folder = base + std::string(folderLength - base.size() - 1, 'g');
    fs::create_directories(folder / "scripts");
    fs::create_directories(folder / "mp3_stations" / "A");
    SimConfig config;
    config.gameDir = folder.string();
    StartHost(config);
    SimStartGraphics();
    // No settings file under a shortened name (nor under its own, which
    // does not fit).
    EXPECT_TRUE(fs::is_empty(folder / "scripts"));
    EXPECT_EQ(Player.folderCount, 1);  // "mp3_stations" still fits
}

}  // namespace
