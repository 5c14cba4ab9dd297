// The library read beside the game: frames run while the worker scans, a
// stop while it scans keeps what it finished, and a library that changes
// during the scan is whole in the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/posix/posix_open_record.h"
#include "core/lifecycle.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/library_worker.h"
#include "library/track_record.h"
#include "playback/station_watch.h"
#include "playback/station_selection.h"
#include "tests/support/display_fixture.h"
#include "tests/support/folder_stations.h"
#include "tests/support/plugin_fixture.h"

namespace {

constexpr uint32_t FrameMs = 20;

class LibraryWorker : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        game.MakeDir("scripts");
        for (const char* station : {"A", "B", "C"})
            for (int k = 0; k < 2; ++k)
                AddTrack(station, std::string(1, char(station[0] + 'a' - 'A')) +
                                      std::to_string(k) + ".mp3");
        game.SettleFiles();
    }

    void TearDown() override {
        PosixReleasePausedFile();
        PluginTest::TearDown();
    }

    void AddTrack(const std::string& station, const std::string& name) {
        WriteTrack(game, "mp3_stations/" + station + "/" + name, 60000);
    }

    // A start with the library beside the frames, the worker held at the
    // file named `pausedAt` (in station B) until released.
    void StartBesideHeldAt(const std::string& pausedAt) {
        ResetPluginToLoaded();
        SimConfig config;
        config.libraryBeside = true;
        StartHost(config);
        PosixPauseAtFile(pausedAt);
        SimStartGraphics();
        PosixWaitForPause();
    }

    static std::vector<std::string> Names(int32_t station) {
        std::vector<std::string> names;
        for (const TrackRecord* r = Player.stations[station].firstTrack; r; r = r->next) {
            const std::string path = r->path;
            names.push_back(path.substr(path.find_last_of('\\') + 1));
        }
        return names;
    }
};

// While the worker reads station B's first file, frames run and station A,
// finished before it, is listed; a shutdown then stops the worker after that
// file, and what it finished is in the cache: the next start reads only the
// files of the stations it had not finished.
TEST_F(LibraryWorker, AShutdownWhileItScansKeepsWhatItFinished) {
    StartBesideHeldAt("b0.mp3");
    SimRunFrames(3, FrameMs);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a0.mp3", "a1.mp3"}));
    EXPECT_EQ(Player.stations[1].trackCount, 0);
    EXPECT_EQ(Player.stations[2].trackCount, 0);
    EXPECT_TRUE(LibraryWorkPending());

    SimShutdownGraphics();  // the worker is still at its file
    PosixReleasePausedFile();
    EXPECT_TRUE(StopLibraryWorker(PlatformWaitForever));
    // The watch's next look would rightly read what the stop left: it is
    // off, so that only the stopped job could hand anything over.
    StopStationWatch();
    SimRunFrames(3, FrameMs);
    EXPECT_EQ(Player.stations[1].trackCount, 0) << "a stopped worker hands nothing over";

    ResetPluginToLoaded();
    StartHost(SimConfig{});
    PosixRecordOpenedFiles(true);
    SimStartGraphics();
    std::vector<std::string> opened;
    for (const std::string& path : PosixOpenedFiles())
        if (path.ends_with(".mp3")) opened.push_back(path.substr(path.find_last_of("\\/") + 1));
    PosixRecordOpenedFiles(false);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"b0.mp3", "b1.mp3", "c0.mp3", "c1.mp3"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b0.mp3", "b1.mp3"}));
}

// Files copied in while the start's scan runs, into a station it finished
// and into one it has yet to read: frames go on, and every file is listed in
// the end (the first through the watch, the second by the scan itself).
TEST_F(LibraryWorker, ALibraryChangedDuringTheStartsScanIsWholeInTheEnd) {
    StartBesideHeldAt("b1.mp3");
    AddTrack("A", "a9.mp3");
    AddTrack("C", "c9.mp3");
    PosixReleasePausedFile();
    const auto whole = [] {
        return Player.stations[0].trackCount == 3 && Player.stations[1].trackCount == 2 &&
               Player.stations[2].trackCount == 3;
    };
    // The watch is asked once a second of the host's clock; the worker runs
    // in real time beside the frames.
    for (int frame = 0; frame < 1000 && !whole(); ++frame) {
        SimRunFrame(FrameMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a0.mp3", "a1.mp3", "a9.mp3"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b0.mp3", "b1.mp3"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"c0.mp3", "c1.mp3", "c9.mp3"}));
}

// The log has its first lines before the scan, and a line for each station
// as the worker comes to it: a crash while it reads a file leaves a log that
// names the station. What the scan found follows once it has ended.
TEST_F(LibraryWorker, TheLogSaysHowFarTheScanCame) {
    StartBesideHeldAt("b0.mp3");
    const auto lines = [this] {
        std::vector<std::string> lines;
        std::ifstream in(game.path() / "scripts" / "jukelo.log", std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    };
    std::vector<std::string> during = lines();
    ASSERT_GE(during.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(during.end() - 4, during.end()),
              (std::vector<std::string>{"the plug-in runs",
                                        "scan: reading the stations beside the game",
                                        "scan: reading station 1 \"A\"",
                                        "scan: reading station 2 \"B\""}));

    PosixReleasePausedFile();
    WaitForLibrary();
    const std::vector<std::string> after = lines();
    ASSERT_GT(after.size(), during.size() + 3);
    EXPECT_EQ(after[during.size()], "scan: reading station 3 \"C\"");
    EXPECT_EQ(after[during.size() + 1], "station 1 \"A\": 2 tracks");
}

// A station still being read says so where its track's title goes, with
// the files read so far; once its list is in place, its track shows.
TEST_F(LibraryWorker, TheDeviceSaysWhileAStationIsStillBeingRead) {
    StartBesideHeldAt("b1.mp3");
    SimSetDisplayRecording(true, 0);
    // The device slides in over its first frames after a station change.
    const auto drawn = [] {
        SelectStation(1);
        SimRunFrames(30, FrameMs);
        std::vector<std::string> texts;
        for (const DrawnLine& line : DrawnLines()) texts.push_back(line.text);
        return texts;
    };
    std::vector<std::string> texts = drawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Scanning... 1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "B"), texts.end());

    PosixReleasePausedFile();
    WaitForLibrary();
    texts = drawn();
    for (const std::string& text : texts) EXPECT_EQ(text.find("Scanning"), std::string::npos);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "b0.mp3"), texts.end());
    SimSetDisplayRecording(false, 0);
}

}  // namespace
