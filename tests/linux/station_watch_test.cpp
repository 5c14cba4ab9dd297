#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/posix/posix_open_record.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t FrameMs = 33;
constexpr int TwoSecondsOfFrames = 2000 / FrameMs;
constexpr int32_t F9 = 0x78;

// Station A of four tracks and station B of two, the player on A's second
// track a second in.
class StationWatch : public FolderStationTest {
protected:
    void StartOn(const std::string& settings = "") {
        game.MakeDir("scripts");  // where the log goes
        if (!settings.empty()) game.WriteFile("scripts/jukelo.ini", settings);
        MakeStationFolders(game, {{"A", {60000, 60000, 60000, 60000}}, {"B", {60000, 60000}}});
        SimStartGraphics();
        SelectStation(0);
        Player.trackStep = 1;
        AdvanceTrack();
        SimRunFrames(30, FrameMs);
        ASSERT_NE(Player.stream, nullptr);
        playing = Player.stream;
        ASSERT_EQ(HostUserTrackIndex(), 1);
    }

    // A file put into station `station`'s folder, streamable as the others.
    void AddTrack(const std::string& station, const std::string& name) {
        WriteTrack(game, "mp3_stations/" + station + "/" + name, 60000);
    }

    std::vector<std::string> HostTrackNames() {
        std::vector<std::string> names;
        for (const std::string& path : SimHostReadUserTracks(100))
            names.push_back(path.substr(path.find_last_of('\\') + 1));
        return names;
    }

    // The file names of a station's list, in its order.
    static std::vector<std::string> TrackNames(const FolderStation& station) {
        std::vector<std::string> names;
        for (const TrackRecord* record = station.firstTrack; record != nullptr;
             record = record->next) {
            const std::string path = record->path;
            names.push_back(path.substr(path.find_last_of('\\') + 1));
        }
        return names;
    }

    std::string Log() {
        std::ifstream in(game.path() / "scripts/jukelo.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    StreamHandle playing = nullptr;
};

// A file copied into the playing station's folder is in the host's list
// within two seconds of frames; the track goes on in the same stream, the
// host's index still on it, and the new file is the only one opened.
TEST_F(StationWatch, FileAddedToThePlayingStationJoinsItsList) {
    StartOn();
    PosixRecordOpenedFiles(true);
    AddTrack("A", "t00a.mp3");  // sorts before the playing t01
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(HostTrackNames(),
              (std::vector<std::string>{"t00.mp3", "t00a.mp3", "t01.mp3", "t02.mp3", "t03.mp3"}));
    EXPECT_EQ(HostUserTrackCount(), 5);
    EXPECT_EQ(HostUserTrackList(), Player.stations[0].firstTrack);
    EXPECT_EQ(HostUserTrackIndex(), 2);  // still t01
    EXPECT_EQ(Player.stream, playing);
    std::vector<std::string> opened;
    for (const std::string& path : PosixOpenedFiles())
        if (path.ends_with(".mp3")) opened.push_back(path);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("t00a.mp3")) << opened[0];
    PosixRecordOpenedFiles(false);
}

// A station that is not playing takes its new file too, and keeps its
// place on its own track.
TEST_F(StationWatch, FileAddedToAnotherStationJoinsThatList) {
    StartOn();
    Player.stations[1].savedTrackIndex = 1;
    AddTrack("B", "t000.mp3");
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(Player.stations[1].trackCount, 3);
    EXPECT_EQ(Player.stations[1].savedTrackIndex, 2);
    EXPECT_EQ(HostUserTrackList(), Player.stations[0].firstTrack);
    EXPECT_EQ(Player.stream, playing);
}

// Both stations changed before one look of the watch: each lists its new
// file, though the watch reports the change once for the whole folder.
TEST_F(StationWatch, FilesAddedToTwoStationsBeforeOneLookJoinBothLists) {
    StartOn();
    AddTrack("A", "t00a.mp3");
    AddTrack("B", "t01a.mp3");
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(TrackNames(Player.stations[0]),
              (std::vector<std::string>{"t00.mp3", "t00a.mp3", "t01.mp3", "t02.mp3", "t03.mp3"}));
    EXPECT_EQ(TrackNames(Player.stations[1]),
              (std::vector<std::string>{"t00.mp3", "t01.mp3", "t01a.mp3"}));
    EXPECT_EQ(Player.stream, playing);
}

// The playing file removed: the station goes on at the file now at its
// place, from its start.
TEST_F(StationWatch, PlayingFileRemovedGoesOnAtTheFileInItsPlace) {
    StartOn();
    const fs::path gone = game.path() / "mp3_stations/A/t01.mp3";
    fs::remove(gone);
    SimCatalogRemoveStream(gone.string());
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(HostTrackNames(), (std::vector<std::string>{"t00.mp3", "t02.mp3", "t03.mp3"}));
    EXPECT_EQ(HostUserTrackIndex(), 1);
    ASSERT_NE(Player.stream, nullptr);
    const TrackRecord* now = TrackAt(HostUserTrackIndex());
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(std::string(now->path).ends_with("t02.mp3"));
    EXPECT_LT(StreamPositionMs(), 2100);
}

// Without a change, frames touch no file, and a second passes between two
// asks of the watch.
TEST_F(StationWatch, QuietFolderFramesOpenNothing) {
    StartOn();
    PosixRecordOpenedFiles(true);
    SimRecordOpenAttempts(true);
    SimRunFrames(3 * TwoSecondsOfFrames, FrameMs);
    EXPECT_TRUE(PosixOpenedFiles().empty());
    EXPECT_TRUE(SimOpenAttempts().empty());
    PosixRecordOpenedFiles(false);
    SimRecordOpenAttempts(false);
    EXPECT_EQ(Player.stream, playing);
}

// A station folder added while the game runs changes no station: that needs
// a restart, and the log says so.
TEST_F(StationWatch, StationFolderAddedNeedsARestart) {
    StartOn();
    MakeStationFolders(game, {{"C", {1000}}});
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Player.currentStation, 0);
    EXPECT_EQ(Player.stream, playing);
    EXPECT_NE(Log().find("until the game is started again"), std::string::npos) << Log();
}

// The rescan key looks at the folders at once, before the watch's next ask.
TEST_F(StationWatch, RescanKeyTakesTheNewFileInTheSameFrame) {
    StartOn("[KEYBINDS]\r\nRESCAN_STATIONS_KEY=120\r\n");
    SimRunFrames(1, 1000);  // a frame long enough that the watch is asked in it
    AddTrack("A", "t09.mp3");
    SimSetKey(F9, true);
    SimRunFrames(1, FrameMs);
    SimSetKey(F9, false);
    EXPECT_EQ(HostUserTrackCount(), 5);
    EXPECT_EQ(Player.stream, playing);
}

// A station folder whose long name would leave its tracks no room in a path
// is reached by its short name; a change in another station is no change of
// the folders.
TEST_F(StationWatch, AFolderReachedByItsShortNameIsTheSameFolder) {
    game.MakeDir("scripts");
    const std::string longName(240, 'L');
    MakeStationFolders(game, {{"B", {60000, 60000}}, {longName, {}}});
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    ASSERT_EQ(Player.stations[1].name, longName);
    const std::string path = Player.stations[1].path;
    ASSERT_EQ(path.find(longName), std::string::npos) << path;
    AddTrack("B", "t09.mp3");
    SimRunFrames(TwoSecondsOfFrames, FrameMs);
    EXPECT_EQ(Player.stations[0].trackCount, 3);
    EXPECT_EQ(Log().find("added, removed or renamed"), std::string::npos) << Log();
}

}  // namespace
