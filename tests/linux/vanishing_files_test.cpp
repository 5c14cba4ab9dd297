// Files that go away under the player: a track deleted while it plays, and a
// station folder emptied between two builds of the track lists. Real MP3
// files, streamed by the decoder; the player must play on to a next track.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/linux/audio_fixture.h"
#include "tests/support/folder_stations.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t FrameMs = 20;
constexpr int32_t NextTrackKey = 34;
constexpr int32_t ShuffleKey = 83;

class VanishingFiles : public PluginTest {
protected:
    // Station folders A and B with two real tracks each, then the start-up,
    // which builds the lists for the first time.
    void StartWithTwoStations() {
        for (const char* track : {"A/a1.mp3", "A/a2.mp3", "B/b1.mp3", "B/b2.mp3"})
            game.WriteFile(std::string("mp3_stations/") + track, Mp3File());
        SimStartGraphics();
        ASSERT_EQ(Player.folderCount, 2);
    }

    // The file name of the track the player is on, and whether it streams.
    static std::string Playing() {
        const TrackRecord* record = TrackAt(HostUserTrackIndex());
        if (record == nullptr) return "(none)";
        const std::string path = record->path;
        return path.substr(path.find_last_of('\\') + 1) + (Player.stream ? "" : " (silent)");
    }

    static void Press(int32_t key) {
        SimSetKey(key, true);
        SimRunFrame(FrameMs);
        SimSetKey(key, false);
        SimRunFrame(FrameMs);
    }

    // Runs frames for `ms` of host time.
    static void RunFor(uint32_t ms) { SimRunFrames(int(ms / FrameMs), FrameMs); }

    void TearDown() override {
        SimShutdownGraphics();
        PluginTest::TearDown();
    }
};

TEST_F(VanishingFiles, TrackDeletedWhileItPlaysPlaysOutThenTheNextOneStarts) {
    StartWithTwoStations();
    Press('1');
    ASSERT_EQ(Playing(), "a1.mp3");
    RunFor(100);
    fs::remove(game.path() / "mp3_stations/A/a1.mp3");

    RunFor(200);  // still within the first track's 500 ms
    EXPECT_EQ(Playing(), "a1.mp3");
    EXPECT_GT(StreamPositionMs(), 200);
    RunFor(ToneMp3Ms);
    EXPECT_EQ(Playing(), "a2.mp3");
    EXPECT_GT(StreamPositionMs(), 0);
}

struct EmptiedCase {
    const char* name;
    char stationKey;          // the station that plays when its folder is emptied
    const char* emptied;      // its folder
    char nextStationKey;      // a station to go to from there
    const char* thenPlaying;  // the first track there
    const char* atItsEnd;     // what follows when that track has ended
};

// The host rebuilds the lists when a game starts; the station that was playing
// stays current, and with its folder emptied it has nothing left to play.
TEST_F(VanishingFiles, StationFolderEmptiedBetweenTwoRebuildsPlaysOn) {
    const EmptiedCase cases[] = {
        {"another station's folder", '2', "B", '1', "a1.mp3", "a2.mp3"},
        {"station 0's folder", '1', "A", '2', "b1.mp3", "b2.mp3"},
    };
    for (const EmptiedCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimShutdownGraphics();
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        fs::remove_all(game.path() / "mp3_stations");
        StartWithTwoStations();

        Press(c.stationKey);
        RunFor(100);
        ASSERT_NE(Player.stream, nullptr);
        for (const auto& entry : fs::directory_iterator(game.path() / "mp3_stations" / c.emptied))
            fs::remove(entry.path());
        SimHostStartsGame();
        RunFor(FrameMs);

        const int32_t emptiedIndex = c.emptied[0] - 'A';
        EXPECT_EQ(Player.currentStation, emptiedIndex);
        EXPECT_EQ(Playing(), "(none)");
        EXPECT_TRUE(WalkStation(Player.stations[emptiedIndex]).empty());
        // On the empty station, next track and shuffle do nothing harmful.
        Press(char('1' + emptiedIndex));
        Press(NextTrackKey);
        Press(ShuffleKey);
        Press(NextTrackKey);
        Press(ShuffleKey);
        EXPECT_EQ(Player.stream, nullptr);

        Press(c.nextStationKey);
        EXPECT_EQ(Playing(), c.thenPlaying);
        RunFor(ToneMp3Ms + 100);
        EXPECT_EQ(Playing(), c.atItsEnd);
    }
}

}  // namespace
