/*
 * Checks that looking a track up by position gives the same record as walking the station's linked
 * list, with or without an index. The shared helper compares both ways for one slot, then selects
 * that station and compares again through the lookup on the current station. One test runs the
 * helper after a sequence of scans, rebuilds and a release, the other after the memory for the
 * index was refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"
#include "library/track_scan.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"
#include "tests/support/library_fixture.h"

namespace {

using TrackIndex = FolderStationTest;

// Every lookup by position finds the record the walk along next finds, and
// none past the end; `indexed` says whether the station must hold an index.
void ExpectLookupsFollowTheList(int32_t slot, bool indexed) {
    SCOPED_TRACE("station " + std::to_string(slot));
    const FolderStation& station = Player.stations[slot];
    // An empty station holds no index either, so it is checked like one whose index was refused.
    if (indexed && station.trackCount > 0) {
        EXPECT_NE(station.trackIndex, nullptr);
        EXPECT_EQ(station.indexedCount, station.trackCount);
    } else {
        EXPECT_EQ(station.trackIndex, nullptr);
        EXPECT_EQ(station.indexedCount, 0);
    }
    const std::vector<const TrackRecord*> walked = WalkStation(station);
    // A negative position is taken as the first track; on an empty station both sides are null.
    EXPECT_EQ(StationTrackAt(station, -3), station.firstTrack);
    for (int32_t k = 0; k < int32_t(walked.size()); ++k)
        EXPECT_EQ(StationTrackAt(station, k), walked[size_t(k)]) << "track " << k;
    EXPECT_EQ(StationTrackAt(station, station.trackCount), nullptr);
    EXPECT_EQ(StationTrackAt(station, station.trackCount + 100), nullptr);

    // The plug-in's own lookups go through the current station's index.
    SelectStation(slot);
    for (int32_t k = 0; k < int32_t(walked.size()); ++k)
        EXPECT_EQ(TrackAt(k), walked[size_t(k)]) << "track " << k;
    EXPECT_EQ(TrackAt(station.trackCount), nullptr);
}

TEST_F(TrackIndex, FollowsEveryScanRebuildAndRelease) {
    MakeStationFolders(game, {{"A", {4000, 4000, 4000}}, {"B", {4000, 4000, 4000, 4000, 4000}}});
    struct Step {
        std::string name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"start-up", [] { SimStartGraphics(); }},
        {"rescan of a changed folder",
         [&] {
             // One track more, one replaced by a file that holds no audio:
             // the same count, other records.
             WriteTrack(game, "mp3_stations/A/t09.mp3", 4000);
             // Folder A goes from t00, t01, t02 to t00, t02, t09. An index kept because the count
             // is still 3 would point at the old records.
             game.WriteFile("mp3_stations/A/t01.mp3", "no audio");
             ScanStation(0);
             EXPECT_EQ(TrackFileNames(Player.stations[0]),
                       (std::vector<std::string>{"t00.mp3", "t02.mp3", "t09.mp3"}));
         }},
        {"host rebuild", [] { SimHostStartsGame(); }},
        {"second host rebuild", [] { SimHostStartsGame(); }},
        {"host release",
         [] {
             SimHostLeavesGame();
             EXPECT_EQ(Player.stations[0].trackCount, 0);
         }},
        {"host rebuild after the release", [] { SimHostStartsGame(); }},
    };
    // The steps share one state and build on each other, so their order matters. After the release
    // both stations still exist but are empty.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ASSERT_EQ(Player.folderCount, 2);
        for (int32_t slot = 0; slot < Player.folderCount; ++slot)
            ExpectLookupsFollowTheList(slot, true);
    }
}

TEST_F(TrackIndex, IndexTheHeapRefusesLeavesLookupsWalkingTheList) {
    constexpr int32_t Tracks = 7;
    std::vector<int32_t> lengths;
    // Lengths of 1000 to 7000 ms tell the tracks apart, so the stream length at the end shows
    // which one plays.
    for (int32_t k = 0; k < Tracks; ++k) lengths.push_back(1000 * (k + 1));
    MakeStationFolders(game, {{"A", lengths}});
    AllocationWatch watch;
    // The refusal goes by size, here one pointer per track, and has to be in place before start-up
    // scans the folder.
    watch.RefuseSize(Tracks * sizeof(TrackRecord*), 0);
    SimStartGraphics();
    ASSERT_EQ(Player.stations[0].trackCount, Tracks);
    ExpectLookupsFollowTheList(0, false);

    // The last track still plays.
    HostUserTrackIndex() = Tracks - 1;
    // Stopping the stream makes the next frame open the track that the host index now names.
    StopStream();
    SimRunFrame(33);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(StreamLengthMs(), 1000 * Tracks);
}

}  // namespace
