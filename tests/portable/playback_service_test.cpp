#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "backends/sim/sim_sound.h"
#include "controls/key_dispatch.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/stream_api.h"
#include "library/track_index.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

using PlaybackService = FolderStationTest;

constexpr uint32_t MusicService = HostAddress(HostRole::MusicService);
constexpr int32_t Radio3 = 3;  // with no folder stations, radio station 3 is index 3
// The keys' defaults, which every test starts with.
constexpr int32_t NextTrackKey = 34;
constexpr int32_t ListKey = 76;

uint8_t MusicServiceByte() { return ReadCodeByte(MusicService); }

// Whether the host's own call of its music routine reaches the routine's
// work now: the host's frame loop makes that call once, here.
bool HostMusicRuns() {
    const int before = Sim().musicServiceCalls;
    SimRunHostMusicCall();
    return Sim().musicServiceCalls > before;
}

std::string CurrentTrackPath() {
    const TrackRecord* record = TrackAt(HostUserTrackIndex());
    return record ? record->path : "";
}

TEST_F(PlaybackService, LiveRadioPlaysOnWhileAnotherStationIsCurrent) {
    const uint32_t t = Sim().tickCount;
    StartWithFolderStations({});
    SimCatalogAddStream("AUDIO\\HEAD.wav", 600000);  // radio station 3

    SimRunFrames(125, 1000);  // Radio Off
    StepTo(Radio3);
    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(Sim().tickCount, t + 125000);
    EXPECT_EQ(StreamPositionMs(), 125000);
    EXPECT_EQ(StreamLengthMs(), 600000);

    SimRunFrames(75, 1000);
    ASSERT_EQ(StreamPositionMs(), 200000);
    const uint32_t u = Sim().tickCount;
    StepStation(+1);
    EXPECT_EQ(Player.radioPositionMs[3], 200000);
    EXPECT_EQ(Player.radioTickStamp[3], u);

    SimRunFrames(500, 1000);
    StepStation(-1);
    SimRunFrame(0);
    EXPECT_EQ(Sim().tickCount, u + 500000);
    EXPECT_EQ(StreamPositionMs(), 100000);  // 700 000 modulo 600 000
}

TEST_F(PlaybackService, LiveRadioSurvivesTheTickCounterWrapping) {
    SimConfig config;
    config.startTick = 0xFFFFFFFFu - 60000;
    StartHost(config);
    StartWithFolderStations({});
    SimCatalogAddStream("AUDIO\\HEAD.wav", 600000);
    SimRunFrames(125, 1000);
    ASSERT_LT(Sim().tickCount, 100000u);  // wrapped
    StepTo(Radio3);
    SimRunFrame(0);
    EXPECT_EQ(StreamPositionMs(), 125000);

    // Left and tuned again across nothing special, then once more.
    SimRunFrames(10, 1000);
    StepStation(+1);
    SimRunFrames(20, 1000);
    StepStation(-1);
    SimRunFrame(0);
    EXPECT_EQ(StreamPositionMs(), 155000);
}

TEST_F(PlaybackService, RadioFileThatEndsRestartsInPlace) {
    StartWithFolderStations({});
    SimCatalogAddStream("AUDIO\\HEAD.wav", 10000);
    SimRunFrames(9, 1000);
    StepTo(Radio3);
    SimRunFrame(0);
    const StreamHandle stream = Player.stream;
    ASSERT_EQ(StreamPositionMs(), 9000);
    SimRunFrame(500);
    EXPECT_EQ(StreamPositionMs(), 9500);
    SimRunFrame(500);  // reaches the end: back to 0 in the same frame
    EXPECT_EQ(StreamPositionMs(), 0);
    SimRunFrame(500);
    EXPECT_EQ(StreamPositionMs(), 500);
    EXPECT_EQ(Player.stream, stream);
    EXPECT_EQ(SimOpenStreamCount(), 1);
    // Looping does not re-stamp the station.
    EXPECT_EQ(Player.radioPositionMs[3], 0);
}

TEST_F(PlaybackService, FolderStationResumesItsTrackAndTheNextStartsAtZero) {
    StartWithFolderStations({{180000, 120000}, {60000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(95, 1000);
    SelectStation(1);
    EXPECT_EQ(Player.stations[0].savedPositionMs, 95000);
    SimRunFrames(10, 1000);

    SelectStation(0);
    SimRunFrame(0);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 0));
    EXPECT_EQ(StreamPositionMs(), 95000);
    EXPECT_EQ(Player.stations[0].savedPositionMs, 0);  // used once

    SimRunFrames(84, 1000);
    EXPECT_EQ(StreamPositionMs(), 179000);
    SimRunFrame(1000);  // the track ends: the service advances and opens the next
    EXPECT_EQ(HostUserTrackIndex(), 1);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, 1);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 1));
    EXPECT_EQ(StreamPositionMs(), 0);
    EXPECT_EQ(StreamLengthMs(), 120000);
}

// The scan's length is the frames' estimate; once a track plays, the length
// the sound library gives is the one the device and the host see, and the
// track that has not played yet keeps its estimate.
TEST_F(PlaybackService, ThePlayingTracksLengthIsTheSoundLibrarys) {
    StartWithFolderStations({{180000, 120000}});
    TrackRecord* first = StationTrackAt(Player.stations[0], 0);
    TrackRecord* second = StationTrackAt(Player.stations[0], 1);
    first->lengthMs = 178000;
    second->lengthMs = 121000;
    SelectStation(0);
    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(first->lengthMs, 180000);
    EXPECT_EQ(second->lengthMs, 121000);
}

TEST_F(PlaybackService, ATrackThatEndsOpensTheNextInTheSameFrame) {
    StartWithFolderStations({{1000, 1000, 1000}});
    SelectStation(0);
    SimRunFrame(0);
    // Three tracks of ten frames each, then the first again: the frame that
    // notices an end already plays the next track, so no frame is silent.
    for (int frame = 1; frame <= 35; ++frame) {
        SCOPED_TRACE(frame);
        SimRunFrame(100);
        ASSERT_NE(Player.stream, nullptr);
        EXPECT_EQ(HostUserTrackIndex(), (frame / 10) % 3);
        EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, (frame / 10) % 3));
    }
}

// A station returned to resumes the track it was left on where it stood; a
// track changed after the return, whether or not the resumed track's stream
// has opened yet, starts at 0.
enum class ResumedStream { Opened, HostPaused, FileGone };

struct TrackChangeAfterReturnCase {
    const char* name;
    ResumedStream resumed;
    std::vector<int32_t> keys;  // the track change, key by key
};

void PrintTo(const TrackChangeAfterReturnCase& c, std::ostream* out) { *out << c.name; }

class TrackChangeAfterReturn : public FolderStationTest,
                               public ::testing::WithParamInterface<TrackChangeAfterReturnCase> {};

TEST_P(TrackChangeAfterReturn, StartsTheNewTrackAtZero) {
    const TrackChangeAfterReturnCase& c = GetParam();
    StartWithFolderStations({{180000, 120000}, {60000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(95, 1000);
    SelectStation(1);
    SimRunFrame(0);
    if (c.resumed == ResumedStream::FileGone) SimCatalogRemoveStream(FolderTrackPath(0, 0));
    if (c.resumed == ResumedStream::HostPaused) HostPaused() = 1;
    SelectStation(0);
    SimRunFrame(0);
    if (c.resumed == ResumedStream::Opened) {
        ASSERT_EQ(StreamPositionMs(), 95000);
    } else if (c.resumed == ResumedStream::HostPaused) {
        SimRunFrames(2, 33);  // nothing opens while the host is paused
        ASSERT_EQ(Player.stream, nullptr);
        ASSERT_EQ(Player.stations[0].savedPositionMs, 95000);
    } else {
        // The resumed file would not open: it is passed over, and its saved
        // position with it.
        ASSERT_EQ(Player.stream, nullptr);
        ASSERT_EQ(HostUserTrackIndex(), 1);
        ASSERT_EQ(Player.stations[0].savedPositionMs, 0);
    }

    for (int32_t key : c.keys) HandleKey(key);
    HostPaused() = 0;
    SimRunFrame(0);
    if (Player.stream == nullptr) SimRunFrame(0);  // a gone file costs one frame
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 1));
    EXPECT_EQ(StreamPositionMs(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackChangeAfterReturn,
    ::testing::Values(
        TrackChangeAfterReturnCase{
            "NextTrackKeyOnTheResumedStream", ResumedStream::Opened, {NextTrackKey}},
        TrackChangeAfterReturnCase{
            "NextTrackKeyWhileTheResumedFileIsGone", ResumedStream::FileGone, {NextTrackKey}},
        TrackChangeAfterReturnCase{
            "ListChoiceOnTheResumedStream", ResumedStream::Opened, {ListKey, DownKey, EnterKey}},
        TrackChangeAfterReturnCase{"ListChoiceWhileTheHostIsPaused",
                                   ResumedStream::HostPaused,
                                   {ListKey, DownKey, EnterKey}},
        TrackChangeAfterReturnCase{"ListChoiceWhileTheResumedFileIsGone",
                                   ResumedStream::FileGone,
                                   {ListKey, DownKey, EnterKey}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackService, PauseHoldsTheStreamTheTrackAndTheMusicRoutine) {
    StartWithFolderStations({{10000, 10000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(9, 1000);
    ASSERT_FALSE(HostMusicRuns());

    HostPaused() = 1;
    StepStation(-1);  // to Radio Off while paused: keys still work
    StepStation(+1);
    SelectStation(0);
    SimRunFrame(0);  // reopens the track at its saved position
    ASSERT_EQ(Player.stream, nullptr);
    HostPaused() = 0;
    SimRunFrame(0);
    ASSERT_EQ(StreamPositionMs(), 9000);

    // The stream plays until the frame in which the service sees the pause.
    HostPaused() = 1;
    SimRunFrame(0);
    SimRunFrames(50, 1000);  // far past the end of the track
    EXPECT_EQ(StreamPositionMs(), 9000);
    EXPECT_EQ(HostUserTrackIndex(), 0);
    EXPECT_NE(SimAilStreamStatus(Player.stream), StreamStatusDone);

    StepTo(RadioOffIndex());
    SimRunFrames(5, 1000);
    EXPECT_FALSE(HostMusicRuns());  // kept while paused
    HostPaused() = 0;
    SimRunFrame(1000);
    EXPECT_TRUE(HostMusicRuns());
}

TEST_F(PlaybackService, ThePausedStreamResumesWhereItStood) {
    StartWithFolderStations({{60000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(10, 1000);
    HostPaused() = 1;
    SimRunFrames(20, 1000);  // the first of them still played
    EXPECT_EQ(StreamPositionMs(), 11000);
    HostPaused() = 0;
    SimRunFrame(1000);  // the paused time is not played
    EXPECT_EQ(StreamPositionMs(), 11000);
    SimRunFrame(1000);
    EXPECT_EQ(StreamPositionMs(), 12000);
}

// The host's music runs on Radio Off and is silent while a station plays,
// through its one call (the host's code stays as start-up left it) or, where
// the host calls the routine from a second place, by its first byte.
TEST_F(PlaybackService, HostMusicRoutineIsSilencedOnlyWhileAStationPlays) {
    const struct {
        const char* way;
        uint32_t secondCall;
    } cases[] = {{"through its call", 0}, {"by its first byte", 0x4A0100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        FreeFolderStations();
        ResetPluginToLoaded();
        SimConfig config;
        config.secondMusicCall = c.secondCall;
        StartHost(config);
        StartWithFolderStations({{60000}});
        const bool throughCall = c.secondCall == 0;
        EXPECT_EQ(Player.musicHold,
                  throughCall ? HostMusicHold::ThroughItsCall : HostMusicHold::ByItsFirstByte);
        const std::map<uint32_t, uint8_t> startedUp = Sim().code;
        SimRunFrames(3, 33);
        EXPECT_EQ(Sim().musicServiceCalls, 3);

        SelectStation(0);
        SimRunFrames(3, 33);
        EXPECT_EQ(Sim().musicServiceCalls, 3);
        EXPECT_EQ(MusicServiceByte(), throughCall ? SimMusicServiceFirstByte : 0xC3);

        StepStation(-1);  // Radio Off: the step closed the stream already
        EXPECT_EQ(Player.stream, nullptr);
        SimRunFrame(33);
        EXPECT_EQ(Sim().musicServiceCalls, 4);
        EXPECT_EQ(MusicServiceByte(), SimMusicServiceFirstByte);

        StepStation(+1);
        SimRunFrame(33);
        EXPECT_EQ(Sim().musicServiceCalls, 4);
        // Through the call no byte of the host's code changed in any frame.
        if (throughCall) {
            EXPECT_EQ(Sim().code, startedUp);
        }
    }
}

// A file that would not open is passed over, not written off: back in its
// place, it plays when the player comes to it again.
TEST_F(PlaybackService, DeletedTrackIsPassedOverAndPlaysWhenItIsBack) {
    StartWithFolderStations({{60000, 60000, 60000}});
    SimCatalogRemoveStream(FolderTrackPath(0, 1));
    SelectStation(0);
    HostUserTrackIndex() = 1;
    SimRunFrame(33);
    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(HostUserTrackIndex(), 2);
    SimRunFrame(33);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 2));

    SimCatalogAddStream(FolderTrackPath(0, 1), 60000);
    StopStream();
    Player.trackStep = -1;
    AdvanceTrack();
    SimRunFrame(33);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 1));
}

TEST_F(PlaybackService, OpenedStreamGetsThePlayersVolume) {
    StartWithFolderStations({{60000}});
    Player.volume = 100;
    SelectStation(0);
    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(SimStreamVolume(Player.stream), 100);
}

TEST_F(PlaybackService, NoDriverOpensNothing) {
    StartWithFolderStations({{60000}});
    HostDigitalDriver() = nullptr;
    SelectStation(0);
    SimRunFrames(5, 33);
    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(Player.currentStation, 0);
    EXPECT_FALSE(HostMusicRuns());
}

// Each stream function missing in turn: nothing calls a missing function (it
// would crash), at most one stream ever exists, the music routine is still
// followed.
TEST_F(PlaybackService, EveryMissingStreamFunctionIsSkipped) {
    for (int missing = 0; missing < 9; ++missing) {
        SCOPED_TRACE(StreamApiExportNames[missing]);
        FreeFolderStations();
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        SimRemoveExport("mss32.dll", StreamApiExportNames[missing]);
        StartWithFolderStations({{3000, 3000}, {3000}});
        SimCatalogAddStream("AUDIO\\CHAT.wav", 2000);
        SelectStation(0);
        for (int i = 0; i < 12; ++i) {
            SimRunFrame(500);
            ASSERT_LE(SimOpenStreamCount(), 1);
        }
        SelectStation(1);
        SimRunFrames(3, 500);
        StepStation(+1);  // radio station 0
        SimRunFrames(6, 500);
        ASSERT_LE(SimOpenStreamCount(), 1);
        EXPECT_FALSE(HostMusicRuns());
        StopStream();
        Player.trackStep = -1;
        AdvanceTrack();
        StepTo(RadioOffIndex());
        SimRunFrame(500);
        EXPECT_EQ(SimOpenStreamCount(), 0);
        EXPECT_TRUE(HostMusicRuns());
    }
}

// Random station and track changes between frames: never two streams.
TEST_F(PlaybackService, AtMostOneStreamThroughAnyRunOfChanges) {
    StartWithFolderStations({{4000, 3000, 5000}, {2000}, {}});
    for (const char* file : {"AUDIO\\CHAT.wav", "AUDIO\\RISE.wav", "AUDIO\\MSX.wav"})
        SimCatalogAddStream(file, 7000);
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        switch (random() % 6) {
            case 0:
                SelectStation(int32_t(random() % 4));
                break;
            case 1:
                StepStation(random() % 2 ? +1 : -1);
                break;
            case 2:
                StopStream();
                Player.trackStep = random() % 2 ? +1 : -1;
                AdvanceTrack();
                break;
            case 3:
                HostPaused() = uint8_t(random() % 2);
                break;
            default:
                break;
        }
        ASSERT_LE(SimOpenStreamCount(), 1);
        SimRunFrame(uint32_t(random() % 700));
        ASSERT_LE(SimOpenStreamCount(), 1);
        if (Player.stream == nullptr) {
            ASSERT_EQ(SimOpenStreamCount(), 0);
        }
    }
}

}  // namespace
