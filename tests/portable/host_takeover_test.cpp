#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_record.h"
#include "library/track_scan.h"
#include "playback/host_takeover.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

using HostTakeover = FolderStationTest;

constexpr uint32_t BuildCall = HostAddress(HostRole::TrackListBuildCall);
constexpr uint32_t FreeCall = HostAddress(HostRole::TrackListFreeCall);
constexpr uint32_t Check = HostAddress(HostRole::UserTrackCheck);

std::vector<uint8_t> CheckBytes() {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < 6; ++i) bytes.push_back(ReadCodeByte(Check + i));
    return bytes;
}

// The host's variables describe the station's whole list at `index`, as the
// host reads it.
void ExpectHostListIs(int32_t stationIndex, int32_t index) {
    const FolderStation& station = Player.stations[stationIndex];
    EXPECT_EQ(HostUserTrackList(), station.firstTrack);
    EXPECT_EQ(HostUserTrackCount(), station.trackCount);
    EXPECT_EQ(HostUserTrackIndex(), index);
    const std::vector<std::string> paths = SimHostReadUserTracks(100);
    ASSERT_EQ(int32_t(paths.size()), station.trackCount);
    const TrackRecord* record = station.firstTrack;
    for (const std::string& path : paths) {
        EXPECT_EQ(path, record->path);
        record = record->next;
    }
}

void ExpectHostListIsStationZero() { ExpectHostListIs(0, 0); }

TEST_F(HostTakeover, StartUpWithTwoStationsPatchesTheHostAndPublishesStationZero) {
    MakeStationFolders(game, {{"A", {1000, 1000, 1000, 1000, 1000}},
                              {"B", {1000, 1000, 1000, 1000, 1000, 1000, 1000}}});
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Player.stations[1].trackCount, 7);
    EXPECT_EQ(HostUserTrackList(), Player.stations[0].firstTrack);
    EXPECT_EQ(HostUserTrackCount(), 5);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    ExpectHostListIsStationZero();
    EXPECT_EQ(CheckBytes(), (std::vector<uint8_t>{0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3}));
    EXPECT_EQ(SimRunUserTrackCheck(), 1);
    EXPECT_EQ(Sim().callTargets[BuildCall], &RebuildTrackLists);
    EXPECT_EQ(Sim().callTargets[FreeCall], &ReleaseFolderStations);
    EXPECT_EQ(ReadCodeByte(BuildCall), 0xE8);
    EXPECT_EQ(Sim().patchWrites, 3);  // each change in one write
    EXPECT_TRUE(IsRadioOff());

    // The host's own list routines are no longer reached.
    SimHostStartsGame();
    EXPECT_EQ(SimUserTracks().ownBuilds, 0);
    ExpectHostListIsStationZero();
}

TEST_F(HostTakeover, WithoutFolderStationsTheHostIsLeftAlone) {
    const std::map<uint32_t, uint8_t> code = Sim().code;
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, 0);
    EXPECT_EQ(Sim().code, code);
    EXPECT_EQ(Sim().patchWrites, 0);
    EXPECT_EQ(HostUserTrackList(), nullptr);
    EXPECT_EQ(HostUserTrackCount(), 0);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    EXPECT_EQ(SimRunUserTrackCheck(), 0);

    // The host's own player works as before.
    SimHostStartsGame();
    EXPECT_EQ(SimUserTracks().ownBuilds, 1);
    EXPECT_EQ(SimHostReadUserTracks(100).size(), 3u);
    SimHostLeavesGame();
    EXPECT_EQ(SimUserTracks().ownFrees, 1);
    EXPECT_EQ(HostUserTrackList(), nullptr);
}

TEST_F(HostTakeover, HostRebuildWhileTheListsAreFilledReplacesThem) {
    MakeStationFolders(game, {{"A", {4000, 4000, 4000}}, {"B", {4000, 4000}}});
    SimStartGraphics();
    SelectStation(1);
    SimRunFrames(3, 500);
    ASSERT_NE(Player.stream, nullptr);

    SimHostStartsGame();
    SimHostStartsGame();
    EXPECT_EQ(Player.stations[0].trackCount, 3);
    EXPECT_EQ(Player.stations[1].trackCount, 2);
    ExpectHostListIs(1, 0);
    for (const FolderStation& station : {Player.stations[0], Player.stations[1]}) {
        int32_t walked = 0;
        for (const TrackRecord* r = station.firstTrack; r != nullptr; r = r->next) ++walked;
        EXPECT_EQ(walked, station.trackCount);
    }
    // The player plays on from the new records, wrapping at the right count.
    EXPECT_EQ(Player.currentStation, 1);
    for (int i = 0; i < 40; ++i) {
        SimRunFrame(500);
        ASSERT_NE(TrackAt(HostUserTrackIndex()), nullptr);
        ASSERT_LE(SimOpenStreamCount(), 1);
    }
    EXPECT_NE(Player.stream, nullptr);
}

TEST_F(HostTakeover, HostRebuildKeepsThePlayerWhereItWas) {
    // Station B plays its third track when the host rebuilds, or played it
    // before a radio station became current; the track may have been removed
    // from the folder in the meantime.
    const struct {
        const char* what;
        bool onRadio;
        bool trackRemoved;
    } cases[] = {
        {"B current", false, false},
        {"B current, its track removed", false, true},
        {"radio current", true, false},
        {"radio current, B's track removed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        MakeStationFolders(game, {{"A", {4000, 4000}}, {"B", {8000, 8100, 8200}}});
        SimCatalogAddStream("AUDIO\\CHAT.wav", 60000);
        SimStartGraphics();
        SelectStation(1);
        Player.trackStep = 1;
        AdvanceTrack();
        AdvanceTrack();
        SimRunFrames(4, 500);
        ASSERT_EQ(StreamLengthMs(), 8200);
        const int32_t leftAt = StreamPositionMs();
        if (c.onRadio) {
            StepTo(2);
            SimRunFrame(500);
            ASSERT_NE(Player.stream, nullptr);
        }
        if (c.trackRemoved) std::filesystem::remove(game.path() / "mp3_stations/B/t02.mp3");
        const int32_t current = Player.currentStation;
        SimResetPeakOpenStreamCount();

        SimHostStartsGame();
        EXPECT_LE(SimPeakOpenStreamCount(), 1);  // the old stream was stopped before the scan
        EXPECT_EQ(Player.stream, nullptr);
        EXPECT_EQ(Player.currentStation, current);
        EXPECT_EQ(Player.stations[1].trackCount, c.trackRemoved ? 2 : 3);
        EXPECT_EQ(Player.stations[1].savedTrackIndex, c.trackRemoved ? 0 : 2);
        if (c.trackRemoved) {
            EXPECT_EQ(Player.stations[1].savedPositionMs, 0);
        } else {
            EXPECT_GE(Player.stations[1].savedPositionMs, leftAt);
            EXPECT_LE(Player.stations[1].savedPositionMs, leftAt + 600);
        }
        // The host sees the current folder station's list, station 0's on radio.
        if (c.onRadio)
            ExpectHostListIs(0, 0);
        else
            ExpectHostListIs(1, Player.stations[1].savedTrackIndex);

        // The station plays on where it was: the radio at once, B when chosen.
        SimRunFrame(10);
        EXPECT_NE(Player.stream, nullptr);
        if (c.onRadio) SelectStation(1);
        SimRunFrame(10);
        EXPECT_EQ(SimOpenStreamCount(), 1);
        EXPECT_EQ(StreamLengthMs(), c.trackRemoved ? 8000 : 8200);
        if (c.trackRemoved) {
            EXPECT_LT(StreamPositionMs(), 100);
        } else {
            EXPECT_GE(StreamPositionMs(), leftAt);
            EXPECT_LE(StreamPositionMs(), leftAt + 700);
        }
    }
}

TEST_F(HostTakeover, HostWalkingItsListRightAfterAFreeFindsItEmpty) {
    // What is current when the host frees: which list its variables describe
    // differs (the current station's, the last selected one's, station 0's).
    const struct {
        const char* current;
        void (*choose)();
    } cases[] = {
        {"folder station", [] { SelectStation(1); }},
        {"radio station",
         [] {
             SelectStation(1);
             StepTo(2);
         }},
        {"Radio Off", [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        MakeStationFolders(game, {{"A", {4000, 4000, 4000}}, {"B", {4000, 4000}}});
        SimCatalogAddStream("AUDIO\\CHAT.wav", 60000);
        SimStartGraphics();
        c.choose();
        SimRunFrames(3, 500);
        ASSERT_NE(HostUserTrackList(), nullptr);

        SimHostLeavesGame();
        EXPECT_EQ(HostUserTrackList(), nullptr);
        EXPECT_EQ(HostUserTrackCount(), 0);
        EXPECT_EQ(HostUserTrackIndex(), 0);
        EXPECT_TRUE(SimHostReadUserTracks(100).empty());
        // The player goes on without the freed lists.
        SimRunFrames(5, 500);
        EXPECT_TRUE(SimHostReadUserTracks(100).empty());
    }
}

TEST_F(HostTakeover, HostFreeThenRebuildUsesNoReleasedBlock) {
    MakeStationFolders(game, {{"A", {4000, 4000, 4000}}, {"B", {4000, 4000}}});
    SimStartGraphics();
    SelectStation(0);
    SimRunFrames(3, 500);

    SimHostLeavesGame();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Player.stations[i].name, nullptr);
        EXPECT_EQ(Player.stations[i].path, nullptr);
        EXPECT_EQ(Player.stations[i].firstTrack, nullptr);
        EXPECT_EQ(Player.stations[i].trackCount, 0);
    }
    EXPECT_EQ(SimUserTracks().ownFrees, 0);

    SimHostStartsGame();
    EXPECT_EQ(HostUserTrackList(), nullptr);
    EXPECT_EQ(HostUserTrackCount(), 0);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    EXPECT_TRUE(SimHostReadUserTracks(100).empty());

    // The released stations stay in the ring and play nothing.
    SimRunFrames(10, 500);
    SelectStation(1);
    SimRunFrames(10, 500);
    EXPECT_EQ(Player.stream, nullptr);
    StepTo(2);  // radio station 0 still plays
    SimCatalogAddStream("AUDIO\\CHAT.wav", 60000);
    SimRunFrame(500);
    EXPECT_NE(Player.stream, nullptr);
}

}  // namespace
