// Keys driving the whole player: each press goes through the frame's key poll
// into the station and track operations and on to the stream the next frame
// opens.

#include <gtest/gtest.h>

#include <vector>

#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "tests/support/display_fixture.h"
#include "tests/support/folder_stations.h"

namespace {

constexpr int32_t Enter = 13;
constexpr int32_t Left = 37;
constexpr int32_t Right = 39;
constexpr int32_t Down = 40;
constexpr int32_t Digit1 = 49;

class KeyCommands : public FolderStationTest {
protected:
    // Press in one frame, release in the next.
    void Tap(int32_t code) {
        SimSetKey(code, true);
        SimRunFrame(33);
        SimSetKey(code, false);
        SimRunFrame(33);
    }
    // Key events per frame: true down, false up, all before that frame runs.
    void RunFramesWithKey(int32_t code, const std::vector<std::vector<bool>>& frames) {
        for (const std::vector<bool>& events : frames) {
            for (bool down : events) SimSetKey(code, down);
            SimRunFrame(33);
        }
    }
    void ThreeStations() {
        StartWithFolderStations({{60000, 61000, 62000}, {70000, 71000}, {80000}});
    }
};

TEST_F(KeyCommands, DigitsSelectTheFirstNineFolderStationsOnly) {
    ThreeStations();
    struct Case {
        int32_t digit;
        int32_t stationAfter;
    };
    // Starting from Radio Off (12); digits beyond the three stations change nothing.
    const Case cases[] = {{2, 1}, {4, 1}, {9, 1}, {1, 0}, {3, 2}, {5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        Tap(Digit1 + c.digit - 1);
        EXPECT_EQ(Player.currentStation, c.stationAfter);
        EXPECT_EQ(SimOpenStreamCount(), 1);
    }
}

TEST_F(KeyCommands, ASettingEqualToADigitSelectsTheStationInstead) {
    ThreeStations();
    Settings.TOGGLE_SHUFFLE = Digit1;
    Tap(Digit1);
    EXPECT_EQ(Player.currentStation, 0);
    EXPECT_FALSE(Player.stations[0].shuffle);
}

// The plug-in reads key states once per processed frame; a key that went
// down and up again between two frames still gives its one command.
TEST_F(KeyCommands, EveryTapIsOnePressHoweverShort) {
    ThreeStations();
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> frames;
        int32_t volumeSteps;
    };
    const Case cases[] = {
        {"a tap within one frame", {{true, false}, {}, {}}, 1},
        {"taps within two frames in a row", {{true, false}, {true, false}, {}}, 2},
        {"a tap, a frame, a tap", {{true, false}, {}, {true, false}, {}}, 2},
        {"held over frames", {{true}, {}, {}, {false}, {}}, 1},
        {"down and up one frame apart", {{true}, {false}, {}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player.volume = 64;
        RunFramesWithKey(Settings.VOLUME_UP, c.frames);
        EXPECT_EQ(Player.volume, 64 + 2 * c.volumeSteps);
        EXPECT_EQ(SimGetKeyState(Settings.VOLUME_UP), 0);  // released by now
        SimRunFrame(33);  // the plug-in sees it released before the next case
    }
}

TEST_F(KeyCommands, PageDownPlaysTheNextTrackFromItsStart) {
    ThreeStations();
    Tap(Digit1);
    SimRunFrames(30, 33);
    Tap(Settings.NEXT_TRACK);
    EXPECT_EQ(HostUserTrackIndex(), 1);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, 1);
    EXPECT_EQ(StreamLengthMs(), 61000);
    EXPECT_LT(StreamPositionMs(), 100);
}

TEST_F(KeyCommands, ListArrowsStepThroughTheWholeStationTable) {
    ThreeStations();
    Tap(Settings.BROWSE_LIST);
    ASSERT_TRUE(Player.listMode);
    Tap(Right);  // Radio Off wraps to the first folder station
    EXPECT_EQ(Player.currentStation, 0);
    Tap(Left);
    Tap(Left);
    EXPECT_EQ(Player.currentStation, 11);  // the last radio station
    EXPECT_EQ(SimOpenStreamCount(), 0);    // no radio file in this game folder
}

TEST_F(KeyCommands, ChoosingAnotherTrackRestartsPlaybackThere) {
    ThreeStations();
    Tap(Digit1);
    StreamHandle playing = Player.stream;
    ASSERT_NE(playing, nullptr);

    Tap(Settings.BROWSE_LIST);
    Tap(Enter);  // the playing track: the stream goes on
    EXPECT_EQ(Player.stream, playing);
    EXPECT_EQ(Player.listFadeStep, -20.0f);

    Tap(Settings.BROWSE_LIST);  // closes at once
    Tap(Settings.BROWSE_LIST);
    Tap(Down);
    Tap(Down);
    Tap(Enter);
    EXPECT_EQ(HostUserTrackIndex(), 2);
    EXPECT_EQ(StreamLengthMs(), 62000);
    EXPECT_EQ(SimOpenStreamCount(), 1);
}

// A processed frame reads the whole keyboard once, the reload check's key
// included, and asks no key alone; outside a processed frame a key is asked
// as it is at that moment.
TEST_F(KeyCommands, OneKeyboardReadPerProcessedFrame) {
    game.WriteFile("scripts/jukelo.ini", "[LIST_UI]\r\nLINE_GAP=20\r\n");
    ThreeStations();
    ASSERT_EQ(FrameProcessEvent.count, 2u) << "the reload check runs in every frame";
    game.WriteFile("scripts/jukelo.ini", "[LIST_UI]\r\nLINE_GAP=21\r\n");
    Sim().keyStateCalls = 0;
    Sim().keyboardStateCalls = 0;
    for (int32_t key : {Digit1, Settings.BROWSE_LIST, Down, Enter, Settings.RELOAD_CONFIG_KEY})
        Tap(key);
    SimRunFrames(4, 33);
    EXPECT_EQ(Sim().keyboardStateCalls, 14);
    EXPECT_EQ(Sim().keyStateCalls, 0);
    EXPECT_EQ(Player.currentStation, 0);
    EXPECT_EQ(HostUserTrackIndex(), 1) << "one step down the list, chosen";
    EXPECT_EQ(Settings.LINE_GAP, 21.0f) << "the reload key, from the frame's reading";

    SimSetKey(Right, true);
    EXPECT_TRUE(KeyPressed(Right));
    EXPECT_FALSE(KeyPressed(Right));
    EXPECT_EQ(Sim().keyStateCalls, 2);
    EXPECT_EQ(Sim().keyboardStateCalls, 14);
}

TEST_F(KeyCommands, AChosenTrackIsWhatItsStationResumes) {
    const struct {
        const char* way;
        std::vector<int32_t> keys;
    } ways[] = {
        {"its digit again", {Digit1}},
        {"to the last radio station and back", {Settings.BROWSE_LIST, Left, Left, Right, Right}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        FreeFolderStations();
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        ThreeStations();
        Tap(Digit1);
        SimRunFrames(30, 33);
        Tap(Settings.BROWSE_LIST);
        Tap(Down);
        Tap(Down);
        Tap(Enter);
        SimRunFrames(30, 33);  // the list fades out; the chosen track plays on
        ASSERT_FALSE(Player.listMode);
        ASSERT_EQ(StreamLengthMs(), 62000);
        const int32_t reached = StreamPositionMs();
        ASSERT_GT(reached, 900);

        for (int32_t key : way.keys) Tap(key);
        EXPECT_EQ(Player.currentStation, 0);
        EXPECT_EQ(HostUserTrackIndex(), 2);
        EXPECT_EQ(StreamLengthMs(), 62000);
        EXPECT_GE(StreamPositionMs(), reached);
        EXPECT_LT(StreamPositionMs(), reached + 300);
    }
}

TEST_F(KeyCommands, AnEmptyStationLeavesTheListAtItsFirstRow) {
    StartWithFolderStations({{}, std::vector<int32_t>(7, 60000)});
    // Previous-track on the empty station leaves its track index at -1; the
    // list opened there, then on the next station with the cursor moved.
    for (int32_t key : {Digit1, Settings.PREVIOUS_TRACK, Settings.BROWSE_LIST, Right, Down}) {
        SCOPED_TRACE(key);
        Tap(key);
        SimRunFrames(30, 33);  // the device is in place and the list drawn
        EXPECT_GE(Player.listCursor, 0);
        EXPECT_GE(Player.listTop, 0);
    }
    ASSERT_EQ(Player.currentStation, 1);
    EXPECT_EQ(Player.listCursor, 1);
    SimClearDisplayCalls();
    SimRunFrame(33);
    EXPECT_EQ(Player.listTop, 0);
    // Five different rows: the fifth track is the window's last.
    int lastRows = 0;
    for (const DrawnLine& line : DrawnLines()) lastRows += line.text == "track04.mp3";
    EXPECT_EQ(lastRows, 1);
}

}  // namespace
