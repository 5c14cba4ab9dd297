// The simulated host's game folder paths, refused as the product refuses them
// when the folder and the relative path do not fit the 261-byte buffer, and
// a game folder given in Windows form.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"
#include "tests/support/plugin_fixture.h"

namespace {

using SimGamePath = PluginTest;

TEST_F(SimGamePath, APathThatDoesNotFitIsRefusedWhole) {
    // A folder that leaves room for the plug-in's own files, and relative
    // paths (a station's track, say) that fill the rest and more.
    SimConfig config;
    const std::string base = game.str() + "/";
    config.gameDir = base + std::string(200 - base.size() - 1, 'g') + "/";
    StartHost(config);
    ASSERT_EQ(Sim().gameDir.size(), 200u);
    const size_t lengths[] = {220, 259, 260, 261, 300};  // of folder and relative path together
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        Sim().gamePathFailures = 0;
        const std::string relative = "mp3_stations\\" + std::string(length - 200 - 13, 't');
        const bool fits = length <= 260;
        EXPECT_EQ(std::string(GamePath(relative.c_str())), fits ? Sim().gameDir + relative : "");
        EXPECT_EQ(Sim().gamePathFailures, fits ? 0 : 1);
    }
}

// A game folder in Windows form, several folders deep: every path the
// plug-in builds on it has backslashes only, up to the playlist's own name.
// The playlist's relative entries join the folder it lies in, and play.
TEST_F(SimGamePath, APlaylistsRelativeEntriesPlayInAGameFolderGivenInWindowsForm) {
    std::string folder = (game.path() / "Program Files" / "Host Game").string() + "\\";
    std::replace(folder.begin(), folder.end(), '/', '\\');
    SimConfig config;
    config.gameDir = folder;
    StartHost(config);
    const std::string deep = "Program Files/Host Game/";
    for (const char* track : {"mp3_stations/A/a1.mp3", "mp3_stations/A/a2.mp3", "Music/b.mp3"})
        WriteTrack(game, deep + track, 60000);
    game.WriteFile(deep + "mp3_stations/Mix.m3u", "A\\a2.mp3\r\n..\\Music\\b.mp3\r\nA/a1.mp3\r\n");
    ASSERT_EQ(std::string(GamePath("")), folder);
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    const FolderStation& mix = Player.stations[1];
    ASSERT_TRUE(mix.playlist);
    std::vector<std::string> names;
    for (const TrackRecord* record = mix.firstTrack; record != nullptr; record = record->next) {
        const std::string path = record->path;
        names.push_back(path.substr(path.find_last_of('\\') + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a2.mp3", "b.mp3", "a1.mp3"}));
    SelectStation(1);
    SimRunFrames(10, 33);
    EXPECT_NE(Player.stream, nullptr);
    EXPECT_EQ(HostUserTrackCount(), 3);
}

}  // namespace
