// Files that go away under the player: a track deleted while it plays, and a
// station folder emptied between two builds of the track lists. Real MP3
// files, streamed by the decoder; the player must play on to a next track.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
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
constexpr int32_t ListKey = 76;
constexpr int32_t DownKey = 40;
constexpr int32_t EnterKey = 13;
constexpr uint32_t RestMs = 2000;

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

    // Station A of a1, a2, a3 and station B of b1, b2.
    void StartWithThreeTracksOnA() {
        for (const char* track : {"A/a1.mp3", "A/a2.mp3", "A/a3.mp3", "B/b1.mp3", "B/b2.mp3"})
            game.WriteFile(std::string("mp3_stations/") + track, Mp3File());
        SimStartGraphics();
        ASSERT_EQ(Player.folderCount, 2);
        ASSERT_EQ(Player.stations[0].trackCount, 3);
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

// The next track's file deleted while the one before it plays, or a track's
// file renamed before it is chosen in the list: the station goes on to the
// file after it instead of falling silent.
struct GoneNextCase {
    const char* name;
    const char* gone;           // in station A's folder
    const char* renamedTo;      // none: deleted
    std::vector<int32_t> keys;  // after the change; none: the playing track runs out
    const char* thenPlaying;
};

TEST_F(VanishingFiles, AFileThatWillNotOpenIsPassedOver) {
    const GoneNextCase cases[] = {
        {"next file deleted while the previous plays", "a2.mp3", nullptr, {}, "a3.mp3"},
        {"file renamed, then chosen in the list",
         "a2.mp3",
         "a2 (old).mp3",
         {ListKey, DownKey, EnterKey},
         "a3.mp3"},
        {"last file deleted: round to the first",
         "a3.mp3",
         nullptr,
         {ListKey, DownKey, DownKey, EnterKey},
         "a1.mp3"},
    };
    for (const GoneNextCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimShutdownGraphics();
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        fs::remove_all(game.path() / "mp3_stations");
        StartWithThreeTracksOnA();

        Press('1');
        ASSERT_EQ(Playing(), "a1.mp3");
        SimRecordOpenAttempts(true);
        const fs::path gone = game.path() / "mp3_stations/A" / c.gone;
        if (c.renamedTo != nullptr)
            fs::rename(gone, gone.parent_path() / c.renamedTo);
        else
            fs::remove(gone);
        if (c.keys.empty()) RunFor(ToneMp3Ms);
        for (int32_t key : c.keys) Press(key);
        RunFor(3 * FrameMs);
        EXPECT_EQ(Playing(), c.thenPlaying);
        EXPECT_GT(StreamPositionMs(), 0);
        int attempts = 0;
        for (const SimOpenAttempt& attempt : SimOpenAttempts())
            if (attempt.path.ends_with(std::string("\\") + c.gone)) ++attempts;
        EXPECT_EQ(attempts, 1);
    }
}

// Station A's folder removed while a1 plays: within a second the watch on
// the stations folder finds A's folder gone and empties A's list, so nothing
// plays and no file of A is tried again (at most one run of tries, each file
// once, while the watch had not yet looked); station B still plays.
TEST_F(VanishingFiles, StationFolderRemovedWhileTheGameRunsFallsQuiet) {
    StartWithThreeTracksOnA();
    Press('1');
    ASSERT_EQ(Playing(), "a1.mp3");
    SimRecordOpenAttempts(true);
    fs::remove_all(game.path() / "mp3_stations/A");
    RunFor(ToneMp3Ms + 5000);
    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(Player.stations[0].trackCount, 0);

    std::vector<std::vector<std::string>> runs;
    uint32_t last = 0;
    for (const SimOpenAttempt& attempt : SimOpenAttempts()) {
        EXPECT_FALSE(attempt.opened) << attempt.path;
        if (runs.empty() || attempt.tick - last >= RestMs) runs.emplace_back();
        runs.back().push_back(attempt.path);
        last = attempt.tick;
    }
    ASSERT_LE(runs.size(), 1u);
    for (const std::vector<std::string>& run : runs) {
        EXPECT_EQ(std::set<std::string>(run.begin(), run.end()).size(), run.size())
            << "a file was tried twice in one run";
        EXPECT_LE(run.size(), 3u);
    }

    Press('2');
    EXPECT_EQ(Playing(), "b1.mp3");
}

}  // namespace
