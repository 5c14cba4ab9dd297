/*
 * Drives station and track selection against a simulated host and checks the shared Player state
 * and the host's track list afterwards. Folder stations take the first indices, nine radio
 * stations follow and Radio Off comes last, so with n folder stations radio r is n + r and Radio
 * Off is n + 9. Selecting a station closes the stream, and the next simulated frame opens the new
 * one, hence the frames of 0 ms after a selection. Tests that loop over set-ups free the folder
 * stations before building the next ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

using StationSelection = FolderStationTest;

// Radio expectations are measured from this tick: an untouched time stamp still equals T, and a
// live radio position is the tick count minus T.
constexpr uint32_t T = 100000;  // the simulated host's start tick

TEST_F(StationSelection, IndexOutsideTheFolderStationsChangesNothing) {
    StartWithFolderStations({{60000}, {60000}, {60000}});
    SelectStation(1);
    SimRunFrame(0);
    const StreamHandle stream = Player.stream;
    ASSERT_NE(stream, nullptr);
    // With three folder stations the valid indices are 0 to 2. Index 3 is the first radio station
    // and 12 is Radio Off, and SelectStation must refuse those too, since it takes folder stations
    // only.
    for (int32_t index : {3, 4, 12, -1}) {
        SCOPED_TRACE(index);
        SelectStation(index);
        EXPECT_EQ(Player.currentStation, 1);
        EXPECT_EQ(Player.stream, stream);
    }
}

struct StepCase {
    int folders;
    int32_t from;
    int32_t delta;
    int32_t expected;
};

// The table has folders + 10 entries, so two folder stations give indices 0 to 11 and a step of -1
// from 0 lands on 11. Without folder stations the table is 0 to 9.
TEST_F(StationSelection, StepWrapsAroundTheWholeTable) {
    const StepCase cases[] = {
        {2, 0, -1, 11},                 // below the first station: Radio Off
        {2, 11, +1, 0},                 // past Radio Off: the first folder station
        {0, 9, +1, 0},                  // no folder stations: radio station 0
        {0, 0, -1, 9},  {2, 1, +1, 2},  // from the last folder station into the radio
        {2, 2, -1, 1},                  // and back into a folder station
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " folders, " << c.from << c.delta);
        FreeFolderStations();
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        StartWithFolderStations(std::vector<std::vector<int32_t>>(size_t(c.folders), {1000}));
        // Set directly so a case can start anywhere in the table. The countdown is zeroed so that
        // the 200 checked below can only come from the step.
        Player.currentStation = c.from;
        Player.panelCountdown = 0;
        StepStation(c.delta);
        EXPECT_EQ(Player.currentStation, c.expected);
        EXPECT_EQ(Player.panelCountdown, 200);
    }
}

TEST_F(StationSelection, LeavingSavesOnlyTheLeftStationsPosition) {
    StartWithFolderStations({{180000}});
    SimCatalogAddStream("AUDIO\\MSX.wav", 600000);
    SelectStation(0);
    SimRunFrame(0);
    // 95 frames of 1000 ms play 95000 ms, the position that leaving must save.
    SimRunFrames(95, 1000);
    StepTo(1 + 2);  // radio station 2
    EXPECT_EQ(Player.stations[0].savedPositionMs, 95000);
    EXPECT_EQ(Player.stream, nullptr);

    SimRunFrame(0);  // radio 2 opens at its live position
    SimRunFrames(40, 1000);
    const int32_t position = StreamPositionMs();
    // Taken three frames before the step, so a stamp that was not refreshed on leaving would be
    // 3000 ms too low.
    const uint32_t leftAt = Sim().tickCount;
    SimRunFrames(3, 1000);  // the stamp is the moment of leaving, not of the last frame
    const int32_t positionWhenLeft = StreamPositionMs();
    EXPECT_EQ(positionWhenLeft, position + 3000);
    StepStation(+1);
    EXPECT_EQ(Player.radioPositionMs[2], positionWhenLeft);
    EXPECT_EQ(Player.radioTickStamp[2], leftAt + 3000);
    // The other radio slots must keep position 0 and the start tick, which shows that leaving
    // writes one slot and not the whole table.
    for (int r = 0; r < 9; ++r) {
        if (r == 2) continue;
        EXPECT_EQ(Player.radioPositionMs[r], 0) << r;
        EXPECT_EQ(Player.radioTickStamp[r], T) << r;
    }
    EXPECT_EQ(Player.stations[0].savedPositionMs, 95000);
}

// Switching stations first stores the host's track index in the station being left, then points
// the host at the new station's list, count and saved index. Station 0 therefore keeps the 3, and
// returning to it at the end restores that 3.
TEST_F(StationSelection, SelectingAnotherFolderStationSwapsTheHostsTrackList) {
    StartWithFolderStations({{1000, 1000, 1000, 1000}, {1000, 1000, 1000}});
    Player.stations[1].savedTrackIndex = 2;
    // Differs from the usual 200, so the countdown shows which station's value was used.
    Player.stations[1].panelShowFrames = 50;
    SelectStation(0);
    HostUserTrackIndex() = 3;  // a track chosen in the list
    Player.panelCountdown = 0;

    SelectStation(1);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, 3);
    EXPECT_EQ(HostUserTrackList(), Player.stations[1].firstTrack);
    EXPECT_EQ(HostUserTrackCount(), 3);
    EXPECT_EQ(HostUserTrackIndex(), 2);
    EXPECT_EQ(Player.listCursor, 2);
    EXPECT_EQ(Player.panelCountdown, 50);

    // A station that shows no panel leaves the countdown alone.
    Player.stations[0].panelShowFrames = 0;
    Player.panelCountdown = 7;
    SelectStation(0);
    EXPECT_EQ(Player.panelCountdown, 7);
    EXPECT_EQ(HostUserTrackIndex(), 3);
}

// Reselecting is not a no-op: it saves the position, here 30 * 1000 ms, and closes the stream, and
// the next frame reopens it at that position.
TEST_F(StationSelection, SelectingTheCurrentStationAgainReopensAtTheSavedPosition) {
    StartWithFolderStations({{180000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(30, 1000);
    SelectStation(0);
    EXPECT_EQ(Player.stream, nullptr);
    SimRunFrame(0);
    EXPECT_EQ(StreamPositionMs(), 30000);
}

// The expected position is 10 ms before the end of the music, held at 0 for short music: 240000
// gives 239990, while 10 and 5 both give 0.
struct HostMusicCase {
    int32_t lengthMs;
    int32_t expected;
};

TEST_F(StationSelection, LeavingAFolderStationForAnotherRunsOutTheHostsMusic) {
    for (const HostMusicCase& c :
         {HostMusicCase{240000, 239990}, HostMusicCase{10, 0}, HostMusicCase{5, 0}}) {
        SCOPED_TRACE(c.lengthMs);
        FreeFolderStations();
        ResetPluginToLoaded();
        SimConfig config;
        config.hostMusicLengthMs = c.lengthMs;
        StartHost(config);
        StartWithFolderStations({{60000}, {60000}});
        // Three frames of 1 ms keep even the 5 ms music from reaching its end before the
        // selection.
        SimRunFrames(3, 1);  // Radio Off: the host plays its own music
        const StreamHandle music = HostMusicStream();
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(Sim().musicStreamStarted);

        int32_t before = -1;
        SimAilStreamMsPosition(music, nullptr, &before);
        SelectStation(0);  // from Radio Off: the host's music is left alone
        int32_t position = -1;
        SimAilStreamMsPosition(music, nullptr, &position);
        EXPECT_EQ(position, before);

        // This time a folder station is being left, and that is what moves the host's music to its
        // last 10 ms.
        SelectStation(1);
        SimAilStreamMsPosition(music, nullptr, &position);
        EXPECT_EQ(position, c.expected);
    }
}

struct AdvanceCase {
    int32_t count;
    int32_t from;
    int32_t step;
    int32_t expected;
};

// Stepping below 0 gives count - 1 and stepping past the last track gives 0. With no tracks there
// is no end to wrap at, so the plain sum 1 or -1 is stored.
TEST_F(StationSelection, AdvanceWrapsOnlyAtTheEnds) {
    const AdvanceCase cases[] = {
        {12, 0, -1, 11}, {12, 11, +1, 0}, {12, 5, +1, 6},
        {12, 5, -1, 4},  {0, 0, +1, 1},   {0, 0, -1, -1},  // an empty list never wraps
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " tracks, " << c.from << c.step);
        FreeFolderStations();
        StartWithFolderStations({std::vector<int32_t>(size_t(c.count), 1000)});
        SelectStation(0);
        SimRunFrame(0);
        HostUserTrackIndex() = c.from;
        // AdvanceTrack takes no argument and reads its direction from here, so this must be set
        // before the call.
        Player.trackStep = c.step;
        Player.panelCountdown = 0;
        AdvanceTrack();
        EXPECT_EQ(Player.stream, nullptr);
        EXPECT_EQ(HostUserTrackIndex(), c.expected);
        EXPECT_EQ(Player.stations[0].savedTrackIndex, c.expected);
        EXPECT_EQ(Player.panelCountdown, 200);
    }
}

// There is no other track to draw, so the same one has to be accepted again, even with a step of
// 0.
TEST_F(StationSelection, ShuffleWithOneTrackAlwaysGivesThatTrack) {
    StartWithFolderStations({{1000}});
    SelectStation(0);
    Player.stations[0].shuffle = true;
    for (int32_t step : {+1, -1, +1, +1, -1, 0}) {
        Player.trackStep = step;
        AdvanceTrack();
        EXPECT_EQ(HostUserTrackIndex(), 0);
    }
}

TEST_F(StationSelection, ShuffleStaysInsideTheList) {
    StartWithFolderStations({std::vector<int32_t>(7, 1000)});
    SelectStation(0);
    Player.stations[0].shuffle = true;
    Player.trackStep = 1;
    // Many draws make an index outside 0 to 6 likely to show up, and the ASSERTs stop at the first
    // one.
    for (int i = 0; i < 200; ++i) {
        AdvanceTrack();
        ASSERT_GE(HostUserTrackIndex(), 0);
        ASSERT_LT(HostUserTrackIndex(), 7);
        EXPECT_EQ(Player.stations[0].savedTrackIndex, HostUserTrackIndex());
    }
}

// On a radio station AdvanceTrack still moves the host's index, here from 11 round to 0 in a list
// of 12. The folder station's savedTrackIndex is not touched: the 4 outlasts both the step onto
// the radio and the advance.
TEST_F(StationSelection, NextTrackOnARadioStationMovesTheHostIndexAndRadioPlaysOn) {
    StartWithFolderStations({std::vector<int32_t>(12, 1000)});
    SimCatalogAddStream("AUDIO\\CHAT.wav", 600000);
    SelectStation(0);
    HostUserTrackIndex() = 11;
    Player.stations[0].savedTrackIndex = 4;
    StepTo(1);  // radio station 0
    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    SimRunFrames(10, 1000);

    // What the next-track key does.
    StopStream();
    Player.trackStep = +1;
    Player.panelCountdown = 0;
    AdvanceTrack();
    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(SimOpenStreamCount(), 0);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, 4);
    EXPECT_EQ(Player.panelCountdown, 200);
    EXPECT_EQ(Player.currentStation, 1);

    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    // The radio resumes where the host's clock puts it, not where the closed stream stood.
    EXPECT_EQ(StreamPositionMs(), int32_t(Sim().tickCount - T));
}

// A negative index is held at the first track, but one past the end gives null, as does any lookup
// while Radio Off is current.
TEST_F(StationSelection, TrackAtFollowsTheCurrentFolderStationsList) {
    StartWithFolderStations({{1000, 2000, 3000}});
    EXPECT_EQ(TrackAt(0), nullptr);  // Radio Off
    SelectStation(0);
    EXPECT_EQ(TrackAt(-5), Player.stations[0].firstTrack);
    EXPECT_EQ(TrackAt(0), Player.stations[0].firstTrack);
    ASSERT_NE(TrackAt(2), nullptr);
    EXPECT_EQ(TrackAt(2)->lengthMs, 3000);
    EXPECT_EQ(TrackAt(3), nullptr);
}

// With no library no stream opens, so position and length read 0 and leaving the station saves
// that 0 instead of a stale value.
TEST_F(StationSelection, WithoutTheSoundLibraryPositionsReadZero) {
    SimRemoveModule("mss32.dll");
    StartWithFolderStations({{60000}});
    SelectStation(0);
    SimRunFrames(5, 1000);
    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(StreamPositionMs(), 0);
    EXPECT_EQ(StreamLengthMs(), 0);
    StepStation(+1);
    EXPECT_EQ(Player.stations[0].savedPositionMs, 0);
}

// Each pass restarts plugin and host, because the order is fixed by the tick count at start-up.
// The two starts at 5000 must agree and the one at 777000 must differ.
TEST_F(StationSelection, ShuffleOrderFollowsTheStartUpTickCount) {
    // Eight shuffled tracks of fifty after start-ups at these tick counts.
    const uint32_t startTicks[] = {5000, 5000, 777000};
    std::vector<std::vector<int32_t>> orders;
    for (uint32_t tick : startTicks) {
        FreeFolderStations();
        ResetPluginToLoaded();
        SimConfig config;
        config.startTick = tick;
        StartHost(config);
        StartWithFolderStations({std::vector<int32_t>(50, 60000)});
        SelectStation(0);
        Player.stations[0].shuffle = true;
        std::vector<int32_t> order;
        for (int i = 0; i < 8; ++i) {
            AdvanceTrack();
            order.push_back(HostUserTrackIndex());
        }
        orders.push_back(order);
    }
    EXPECT_EQ(orders[0], orders[1]);  // seeded from the tick count alone
    EXPECT_NE(orders[0], orders[2]);  // another start, another order
}

}  // namespace
