// Files that will not open when their turn comes: the station passes them
// over to the next track, tries each at most once in a run of failures, and
// rests between runs when none opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "backends/sim/sim_host_state.h"
#include "backends/sim/sim_sound.h"
#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/calling_convention.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/display_fixture.h"
#include "tests/support/folder_stations.h"

namespace {

constexpr int32_t NextTrackKey = 34;
constexpr int32_t PreviousTrackKey = 33;
constexpr int32_t ListKey = 76;
constexpr uint32_t RestMs = 2000;

struct OpenAttempt {
    std::string path;
    uint32_t tick;
};
std::vector<OpenAttempt> Attempts;

StreamHandle JK_STDCALL RecordingOpen(DriverHandle driver, const char* path, int32_t memory) {
    Attempts.push_back({path, Sim().tickCount});
    return SimAilOpenStream(driver, path, memory);
}

// From now on every open the plug-in tries is noted.
void WatchOpens() {
    Attempts.clear();
    Player.streamApi.AIL_open_stream = RecordingOpen;
}

int AttemptsOf(const std::string& path) {
    return int(std::count_if(Attempts.begin(), Attempts.end(),
                             [&](const OpenAttempt& a) { return a.path == path; }));
}

std::string CurrentTrackPath() {
    const TrackRecord* record = TrackAt(HostUserTrackIndex());
    return record ? record->path : "";
}

// The title the hand-made track `k` of station 0 has: its file name.
std::string TitleOf(int32_t k) {
    const std::string path = FolderTrackPath(0, k);
    return path.substr(path.rfind('\\') + 1);
}

// Whether the last frame drew `text` as one of the panel's lines: in the
// column of the station's name, so a row of the track list does not count.
bool PanelShows(const std::string& text) {
    const std::vector<DrawnLine> lines = DrawnLines();
    for (const DrawnLine& name : lines) {
        if (name.text != "station0") continue;
        for (const DrawnLine& line : lines)
            if (line.text == text && line.x == name.x) return true;
    }
    return false;
}

// The panel of the last frame names the track only while it plays.
void ExpectPanelTellsTheTruth(int32_t tracks) {
    ASSERT_TRUE(PanelShows("station0")) << "the panel was not drawn";
    for (int32_t k = 0; k < tracks; ++k) {
        const bool playing = Player.stream != nullptr && HostUserTrackIndex() == k;
        EXPECT_EQ(PanelShows(TitleOf(k)), playing) << "title of track " << k;
    }
    EXPECT_EQ(PanelShows("Track unavailable"), Player.stream == nullptr);
}

using UnopenedFiles = FolderStationTest;

enum class Change { TrackEnds, NextKey, PreviousKey, ListChoiceOfTrack2 };

struct PassOverCase {
    const char* name;
    int32_t playing;            // the track that plays before the change
    std::vector<int32_t> gone;  // files removed while it plays
    Change change;
    int32_t expected;  // the track that plays after it
};

void PrintTo(const PassOverCase& c, std::ostream* out) { *out << c.name; }

class PassOver : public UnopenedFiles, public ::testing::WithParamInterface<PassOverCase> {};

// A station of four tracks of a second each.
TEST_P(PassOver, GoneFilesArePassedOverToTheNextTrack) {
    const PassOverCase& c = GetParam();
    StartWithFolderStations({{1000, 1000, 1000, 1000}});
    Player.slideOffset = 0.0f;  // the device in its place from the first frame
    Player.stations[0].savedTrackIndex = c.playing;
    SelectStation(0);
    SimRunFrame(0);
    ASSERT_EQ(CurrentTrackPath(), FolderTrackPath(0, c.playing));
    ExpectPanelTellsTheTruth(4);
    WatchOpens();
    for (int32_t k : c.gone) SimCatalogRemoveStream(FolderTrackPath(0, k));

    switch (c.change) {
        case Change::TrackEnds:
            SimRunFrames(10, 100);
            break;
        case Change::NextKey:
            HandleKey(NextTrackKey);
            SimRunFrame(0);
            break;
        case Change::PreviousKey:
            HandleKey(PreviousTrackKey);
            SimRunFrame(0);
            break;
        case Change::ListChoiceOfTrack2:
            for (int32_t key : {ListKey, DownKey, DownKey, EnterKey}) HandleKey(key);
            SimRunFrame(0);
            break;
    }
    // One open a frame: a gone file costs the frame it was tried in.
    for (int frame = 0; frame < 8 && Player.stream == nullptr; ++frame) {
        SCOPED_TRACE(frame);
        ExpectPanelTellsTheTruth(4);
        SimRunFrame(0);
    }
    ASSERT_NE(Player.stream, nullptr);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, c.expected));
    EXPECT_EQ(StreamPositionMs(), 0);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, c.expected);
    ExpectPanelTellsTheTruth(4);
    for (int32_t k : c.gone) EXPECT_EQ(AttemptsOf(FolderTrackPath(0, k)), 1) << "track " << k;
    EXPECT_EQ(Attempts.size(), c.gone.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassOver,
    ::testing::Values(
        PassOverCase{"NextFileDeletedWhileThePreviousPlays", 0, {1}, Change::TrackEnds, 2},
        PassOverCase{"TwoFilesInARowGone", 0, {1, 2}, Change::TrackEnds, 3},
        PassOverCase{"LastFileGoneWrapsToTheFirst", 2, {3}, Change::NextKey, 0},
        PassOverCase{"NextKeyOntoAGoneFile", 0, {1}, Change::NextKey, 2},
        PassOverCase{"PreviousKeyGoesOnBackwards", 3, {2, 1}, Change::PreviousKey, 0},
        PassOverCase{"TrackChosenInTheListWhoseFileIsGone", 0, {2}, Change::ListChoiceOfTrack2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The station resumed at a saved position whose file is gone: the next file
// starts from its beginning, not at the position of the one that failed.
TEST_F(UnopenedFiles, ResumedFileGoneStartsTheNextAtZero) {
    StartWithFolderStations({{180000, 120000}, {60000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(95, 1000);
    SelectStation(1);
    SimRunFrame(0);
    SimCatalogRemoveStream(FolderTrackPath(0, 0));
    SelectStation(0);
    SimRunFrames(2, 0);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 1));
    EXPECT_EQ(StreamPositionMs(), 0);
}

// Groups the attempts into runs: attempts less than a rest apart.
std::vector<std::vector<std::string>> Runs() {
    std::vector<std::vector<std::string>> runs;
    for (size_t i = 0; i < Attempts.size(); ++i) {
        if (i == 0 || Attempts[i].tick - Attempts[i - 1].tick >= RestMs) runs.emplace_back();
        runs.back().push_back(Attempts[i].path);
    }
    return runs;
}

struct AllGoneCase {
    const char* name;
    int32_t tracks;
    bool shuffle;
};

void PrintTo(const AllGoneCase& c, std::ostream* out) { *out << c.name; }

class AllGone : public UnopenedFiles, public ::testing::WithParamInterface<AllGoneCase> {};

// Every file of the station deleted while one plays, for 7 seconds of 30 fps
// frames: each run tries every file once, the runs are a rest apart, nothing
// plays, and files that come back play again within a rest.
TEST_P(AllGone, StationRestsBetweenRunsThatTryEachFileOnce) {
    const AllGoneCase& c = GetParam();
    Settings.FADE_OUT_MP3_STATION = 0;  // the panel stays in view throughout
    StartWithFolderStations({std::vector<int32_t>(size_t(c.tracks), 60000)});
    Player.slideOffset = 0.0f;
    Player.stations[0].shuffle = c.shuffle;
    SelectStation(0);
    SimRunFrame(0);
    ASSERT_NE(Player.stream, nullptr);
    WatchOpens();
    for (int32_t k = 0; k < c.tracks; ++k) SimCatalogRemoveStream(FolderTrackPath(0, k));
    HandleKey(NextTrackKey);

    for (int frame = 0; frame < 210; ++frame) {
        SimRunFrame(33);
        ASSERT_EQ(Player.stream, nullptr);
    }
    ExpectPanelTellsTheTruth(c.tracks);
    const std::vector<std::vector<std::string>> runs = Runs();
    ASSERT_GE(runs.size(), 3u);
    ASSERT_LE(runs.size(), 4u);
    std::set<std::string> all;
    for (int32_t k = 0; k < c.tracks; ++k) all.insert(FolderTrackPath(0, k));
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "run " << r);
        const std::set<std::string> tried(runs[r].begin(), runs[r].end());
        EXPECT_EQ(tried.size(), runs[r].size()) << "a file was tried twice in one run";
        if (r + 1 < runs.size()) {
            EXPECT_EQ(tried, all);
        }
    }

    // The files back: the station plays again after at most one rest.
    for (int32_t k = 0; k < c.tracks; ++k) SimCatalogAddStream(FolderTrackPath(0, k), 60000);
    for (int frame = 0; frame < 70 && Player.stream == nullptr; ++frame) SimRunFrame(33);
    EXPECT_NE(Player.stream, nullptr);
    ExpectPanelTellsTheTruth(c.tracks);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllGone,
                         ::testing::Values(AllGoneCase{"OneTrack", 1, false},
                                           AllGoneCase{"ThreeTracksInOrder", 3, false},
                                           AllGoneCase{"ThreeTracksShuffled", 3, true},
                                           AllGoneCase{"SevenTracksShuffled", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key press ends a rest at once: the player asked for a track.
TEST_F(UnopenedFiles, ATrackKeyEndsTheRest) {
    StartWithFolderStations({{60000, 60000}});
    SelectStation(0);
    SimRunFrame(0);
    WatchOpens();
    SimCatalogRemoveStream(FolderTrackPath(0, 0));
    SimCatalogRemoveStream(FolderTrackPath(0, 1));
    HandleKey(NextTrackKey);
    SimRunFrames(5, 33);
    ASSERT_EQ(Attempts.size(), 2u);
    SimCatalogAddStream(FolderTrackPath(0, 0), 60000);
    HandleKey(NextTrackKey);
    SimRunFrame(33);
    EXPECT_NE(Player.stream, nullptr);
    EXPECT_EQ(CurrentTrackPath(), FolderTrackPath(0, 0));
}

// A shuffled station with a gone file plays on: 40 one-second tracks in 40
// seconds less the frames the gone file cost, never the same twice in a row,
// not even across the gone file.
TEST_F(UnopenedFiles, ShuffledStationPassesOverAGoneFile) {
    StartWithFolderStations({std::vector<int32_t>(5, 1000)});
    Player.stations[0].shuffle = true;
    SelectStation(0);
    SimRunFrame(0);
    WatchOpens();
    SimCatalogRemoveStream(FolderTrackPath(0, 3));
    SimRunFrames(400, 100);
    std::vector<std::string> played;
    for (const OpenAttempt& attempt : Attempts)
        if (attempt.path != FolderTrackPath(0, 3)) played.push_back(attempt.path);
    EXPECT_GE(played.size(), 30u);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
    EXPECT_NE(Player.stream, nullptr);
}

// A radio station whose file is missing rests the same way: one try, then a
// rest, not a try in every frame.
TEST_F(UnopenedFiles, MissingRadioFileIsTriedOncePerRest) {
    StartWithFolderStations({});
    WatchOpens();
    StepTo(0);              // radio station 0, whose file the library lacks
    SimRunFrames(150, 33);  // 4.95 s
    EXPECT_EQ(Player.stream, nullptr);
    ASSERT_EQ(Attempts.size(), 3u);
    for (size_t i = 1; i < Attempts.size(); ++i)
        EXPECT_GE(Attempts[i].tick - Attempts[i - 1].tick, RestMs);
}

}  // namespace
