// Game folders the 8-bit file functions cannot name as they are: letters the
// code page lacks, or a path that leaves no room for the plug-in's own paths.
// Where the volume makes short names the plug-in goes by the short form;
// where it does not, the plug-in stays off and its log says why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_short_names.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "tests/support/mp3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder path with its separator, and "scripts\jukelo.ini" behind it,
// come to 261 bytes: one more than the longest 8-bit path.
std::string TooLongName(const TempDir& game) {
    const size_t folderLength = 261 - std::string("scripts\\jukelo.ini").size();
    return std::string(folderLength - game.str().size() - 2, 'g');
}

struct FolderCase {
    const char* what;
    std::string (*name)(const TempDir& game);
    bool shortNames;
    bool runs;
    const char* shortName;  // the form the plug-in's paths start with; empty = the folder's own
};

const FolderCase FolderCases[] = {
    {"letters outside the code page, short names",
     [](const TempDir&) -> std::string { return "games-\u65E5\u672C"; }, true, true, "GAMES-~1"},
    {"letters outside the code page, no short names",
     [](const TempDir&) -> std::string { return "games-\u65E5\u672C"; }, false, false, ""},
    {"a path too long, short names", TooLongName, true, true, "GGGGGG~1"},
    {"a path too long, no short names", TooLongName, false, false, ""},
    // The code page spells it: no short form needed, none taken.
    {"Western letters, no short names",
     [](const TempDir&) -> std::string { return "Spiele-\u00E9t\u00E9"; }, false, true, ""},
};

using GameFolderReach = PluginTest;

TEST_F(GameFolderReach, TheShortFormWhereTheVolumeHasOneElseOffWithTheReasonInTheLog) {
    for (const FolderCase& c : FolderCases) {
        SCOPED_TRACE(c.what);
        ResetPluginToLoaded();
        const fs::path folder = game.path() / c.name(game);
        fs::create_directories(folder / "scripts");
        fs::create_directories(folder / "mp3_stations" / "A");
        std::ofstream(folder / "mp3_stations" / "A" / "t00.mp3", std::ios::binary)
            << mp3::TrackOfLength(60000);
        SimConfig config;
        config.gameDir = folder.string();
        config.shortNames = c.shortNames;
        StartHost(config);
        const std::string base = GamePath("");
        if (c.runs) {
            const std::string expected =
                *c.shortName != '\0' ? game.str() + "/" + c.shortName + "/" : "";
            if (!expected.empty()) {
                EXPECT_EQ(base, expected);
            }
            EXPECT_EQ(ResolveHostPath((base + "mp3_stations\\A").c_str()),
                      (folder / "mp3_stations" / "A").string());
            SimCatalogAddStream(base + "mp3_stations\\A\\t00.mp3", 60000);
        }
        SimStartGraphics();

        const std::string log = ReadFile(folder / "scripts" / "jukelo.log");
        EXPECT_EQ(StartStatus.active, c.runs);
        if (c.runs) {
            EXPECT_EQ(Player.folderCount, 1);
            EXPECT_EQ(Player.stations[0].trackCount, 1);
            EXPECT_TRUE(fs::exists(folder / "scripts" / "jukelo.ini"));
            EXPECT_NE(log.find("the plug-in runs"), std::string::npos) << log;
        } else {
            EXPECT_EQ(base, "");
            EXPECT_EQ(Player.folderCount, 0);
            EXPECT_FALSE(fs::exists(folder / "scripts" / "jukelo.ini"));
            EXPECT_NE(log.find("FILESYSTEM: Failed to retrieve game dir path"), std::string::npos)
                << log;
            EXPECT_NE(log.find("move the game"), std::string::npos) << log;
        }
        fs::remove_all(folder);
    }
}

// Short names in the Windows pattern, numbered per folder in name order,
// skipping a name an entry already holds, and found again from the short
// name, letter case aside.
TEST(PosixShortNames, MadeInTheWindowsPatternAndResolvedBack) {
    TempDir dir;
    for (const char* name :
         {"games-\u65E5\u672C", "games-\u4E2D\u6587", "Music", "my.long.tracks", "a b.mpeg"})
        dir.MakeDir(name);
    // Taken names: one before its long name in byte order, one after it.
    for (const char* name : {"__~1.MP3", "\u65E5\u672C.mp3", "Long song.mp3", "longso~1.mp3"})
        dir.WriteFile(name, "");
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"games-\u4E2D\u6587", "GAMES-~1"},                      // first in byte order
        {"games-\u65E5\u672C", "GAMES-~2"}, {"Music", "Music"},  // a valid short name already
        {"my.long.tracks", "MYLONG~1.TRA"}, {"a b.mpeg", "AB~1.MPE"},
        {"\u65E5\u672C.mp3", "__~2.MP3"},   // a real __~1.MP3 lies beside it
        {"Long song.mp3", "LONGSO~2.MP3"},  // a real longso~1.mp3 lies beside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortNameIn(dir.str(), c.name), c.shortName);
        std::string found;
        if (std::string(c.shortName) == c.name) continue;
        ASSERT_TRUE(FindByShortName(dir.str(), c.shortName, &found));
        EXPECT_EQ(found, c.name);
        std::string lower = c.shortName;
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ResolveHostPath((dir.str() + "\\" + lower).c_str()), dir.str() + "/" + c.name);
    }
    // The taken name still reaches the entry that holds it.
    EXPECT_EQ(ResolveHostPath((dir.str() + "\\__~1.mp3").c_str()), dir.str() + "/__~1.MP3");
    std::string found;
    EXPECT_FALSE(FindByShortName(dir.str(), "GAMES-~3", &found));
    EXPECT_EQ(ShortNameIn(dir.str(), "missing"), "");
}

}  // namespace
