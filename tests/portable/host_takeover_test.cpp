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

class HostTakeover : public FolderStationTest {
protected:
    // A fresh start on stations A and B (B's files `bLengths` ms long) beside
    // the host's radio, B playing its third file two seconds in; `leftAt` is
    // where it plays.
    void PlayTheThirdFileOfB(const std::vector<int32_t>& bLengths, int32_t& leftAt) {
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        std::filesystem::remove_all(game.path() / "mp3_stations");  // an earlier case's files
        MakeStationFolders(game, {{"A", {4000, 4000}}, {"B", bLengths}});
        SimCatalogAddStream("AUDIO\\CHAT.wav", 60000);
        SimStartGraphics();
        SelectStation(1);
        Player.trackStep = 1;
        AdvanceTrack();
        AdvanceTrack();
        SimRunFrames(4, 500);
        ASSERT_EQ(StreamLengthMs(), bLengths[2]);
        leftAt = StreamPositionMs();
    }
};

constexpr uint32_t BuildCall = HostAddress(HostRole::TrackListBuildCall);
constexpr uint32_t FreeCall = HostAddress(HostRole::TrackListFreeCall);
constexpr uint32_t Check = HostAddress(HostRole::UserTrackCheck);
constexpr uint32_t MusicCall =
    HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address;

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

// A call instruction at `site` as a 32-bit host holds it: E8 and the target's
// distance from the next instruction.
void WriteCall(std::map<uint32_t, uint8_t>& code, uint32_t site, HostCallTarget target) {
    const uint32_t distance = uint32_t(reinterpret_cast<uintptr_t>(target)) - (site + 5);
    code[site] = 0xE8;
    for (uint32_t i = 0; i < 4; ++i) code[site + 1 + i] = uint8_t(distance >> (8 * i));
}

TEST_F(HostTakeover, StartUpWithTwoStationsPatchesTheHostAndPublishesStationZero) {
    MakeStationFolders(game, {{"A", {1000, 1000, 1000, 1000, 1000}},
                              {"B", {1000, 1000, 1000, 1000, 1000, 1000, 1000}}});
    const std::map<uint32_t, uint8_t> before = Sim().code;
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Player.stations[1].trackCount, 7);
    EXPECT_EQ(HostUserTrackList(), Player.stations[0].firstTrack);
    EXPECT_EQ(HostUserTrackCount(), 5);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    ExpectHostListIsStationZero();
    const std::vector<uint8_t> answerOne = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};
    EXPECT_EQ(CheckBytes(), answerOne);
    EXPECT_EQ(SimRunUserTrackCheck(), 1);
    EXPECT_EQ(Sim().callTargets[BuildCall], &RebuildTrackLists);
    EXPECT_EQ(Sim().callTargets[FreeCall], &ReleaseFolderStations);
    // Those two calls, the check and the host's call of its music routine
    // (now to the plug-in's gate) are all that changed in the host's code.
    std::map<uint32_t, uint8_t> patched = before;
    WriteCall(patched, BuildCall, &RebuildTrackLists);
    WriteCall(patched, FreeCall, &ReleaseFolderStations);
    for (uint32_t i = 0; i < 6; ++i) patched[Check + i] = answerOne[i];
    EXPECT_NE(Sim().callTargets[MusicCall], &SimRunMusicService);
    EXPECT_EQ(patched[MusicCall], 0xE8);
    for (uint32_t i = 1; i < 5; ++i) patched[MusicCall + i] = ReadCodeByte(MusicCall + i);
    EXPECT_EQ(Sim().code, patched);
    EXPECT_EQ(Sim().patchWrites, 4);  // each change in one write
    EXPECT_TRUE(IsRadioOff());

    // The host's own list routines are no longer reached.
    SimHostStartsGame();
    EXPECT_EQ(SimUserTracks().ownBuilds, 0);
    ExpectHostListIsStationZero();
}

// The radio stations still play: the host's music is taken over, its
// user-track player is not.
TEST_F(HostTakeover, WithoutFolderStationsTheHostKeepsItsUserTrackPlayer) {
    std::map<uint32_t, uint8_t> code = Sim().code;
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, 0);
    for (uint32_t i = 1; i < 5; ++i) code[MusicCall + i] = ReadCodeByte(MusicCall + i);
    EXPECT_EQ(Sim().code, code);
    EXPECT_EQ(Sim().patchWrites, 1);
    EXPECT_NE(Sim().callTargets[MusicCall], &SimRunMusicService);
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
        int32_t leftAt = 0;
        ASSERT_NO_FATAL_FAILURE(PlayTheThirdFileOfB({8000, 8100, 8200}, leftAt));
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

// Station B plays its third file, t02.mp3, when the folder changes and the
// host rebuilds: B resumes that file at its place in the new list, or, when
// the file is gone, the file that now stands at its index, from its start.
TEST_F(HostTakeover, HostRebuildKeepsTheTrackByItsFile) {
    const struct {
        const char* what;
        const char* added;    // a file put into B's folder
        const char* removed;  // a file taken out of it
        int32_t index;        // B's track afterwards
        int32_t lengthMs;     // the length of the file it plays
        bool positionKept;
    } cases[] = {
        {"a file added in front of it", "s00.mp3", nullptr, 3, 8200, true},
        {"the file before it removed", nullptr, "t01.mp3", 1, 8200, true},
        {"a file added after it", "u00.mp3", nullptr, 2, 8200, true},
        {"its own file removed", nullptr, "t02.mp3", 2, 8300, false},
    };
    for (bool onRadio : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (onRadio ? ", radio current" : ""));
            int32_t leftAt = 0;
            ASSERT_NO_FATAL_FAILURE(PlayTheThirdFileOfB({8000, 8100, 8200, 8300}, leftAt));
            if (onRadio) StepTo(2);
            if (c.added != nullptr) {
                WriteTrack(game, std::string("mp3_stations/B/") + c.added, 9000);
            }
            if (c.removed != nullptr)
                std::filesystem::remove(game.path() / "mp3_stations/B" / c.removed);

            SimHostStartsGame();
            EXPECT_EQ(Player.stations[1].savedTrackIndex, c.index);
            if (!onRadio) ExpectHostListIs(1, c.index);
            if (onRadio) SelectStation(1);
            SimRunFrame(10);
            EXPECT_EQ(StreamLengthMs(), c.lengthMs);
            if (c.positionKept) {
                EXPECT_GE(StreamPositionMs(), leftAt);
                EXPECT_LE(StreamPositionMs(), leftAt + 700);
            } else {
                EXPECT_LT(StreamPositionMs(), 100);
            }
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

// The host frees its list and builds it again later in the session: the
// stations are found again, and the current one resumes its track, whose
// index the free saved before it cleared the host's.
TEST_F(HostTakeover, HostFreeThenRebuildFindsTheStationsAgain) {
    MakeStationFolders(game, {{"A", {4000, 4100, 4200}}, {"B", {5000, 5100}}});
    SimStartGraphics();
    SelectStation(0);
    Player.trackStep = 1;
    AdvanceTrack();
    AdvanceTrack();
    SimRunFrames(3, 500);
    ASSERT_EQ(StreamLengthMs(), 4200);

    SimHostLeavesGame();
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Player.stations[i].name, nullptr);
        EXPECT_NE(Player.stations[i].path, nullptr);
        EXPECT_EQ(Player.stations[i].firstTrack, nullptr);
        EXPECT_EQ(Player.stations[i].trackCount, 0);
    }
    EXPECT_EQ(SimUserTracks().ownFrees, 0);
    EXPECT_EQ(HostUserTrackList(), nullptr);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, 2);

    SimHostStartsGame();
    EXPECT_EQ(Player.stations[0].trackCount, 3);
    EXPECT_EQ(Player.stations[1].trackCount, 2);
    ExpectHostListIs(0, 2);

    // Both stations play again.
    SimRunFrames(2, 500);
    EXPECT_EQ(StreamLengthMs(), 4200);
    SelectStation(1);
    SimRunFrames(2, 500);
    EXPECT_EQ(StreamLengthMs(), 5000);
    EXPECT_EQ(SimOpenStreamCount(), 1);
}

}  // namespace
