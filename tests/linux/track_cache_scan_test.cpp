#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/posix/posix_open_record.h"
#include "backends/sim/sim_sound.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_record.h"
#include "tests/support/id3_builder.h"
#include "tests/support/mp3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;

namespace {

// A station's track as the player and the host see it.
struct Track {
    std::string path;
    std::string title;
    std::string artist;
    std::string album;
    int32_t lengthMs;
    bool operator==(const Track&) const = default;
};
struct Station {
    std::string name;
    std::vector<Track> tracks;
    bool operator==(const Station&) const = default;
};

std::string Text(const char* text) { return text ? "\"" + std::string(text) + "\"" : "(none)"; }

std::vector<Station> Stations() {
    std::vector<Station> stations;
    for (int32_t s = 0; s < Player.folderCount; ++s) {
        Station station{Player.stations[s].name, {}};
        for (const TrackRecord* r = Player.stations[s].firstTrack; r; r = r->next)
            station.tracks.push_back(
                {r->path, Text(r->title), Text(r->artist), Text(r->album), r->lengthMs});
        stations.push_back(station);
    }
    return stations;
}

bool IsTrackFile(const std::string& path) {
    return path.size() > 4 && (path.ends_with(".mp3") || path.ends_with(".MP3"));
}

std::string NameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The track files a start-up opened (as a stream or to read its tags), by
// name, each once.
struct Opens {
    std::vector<std::string> names;
};

class TrackCacheScan : public PluginTest {
protected:
    // A file of the library: its tag, and the length its frames and its
    // stream have (none for a file that holds no frames).
    struct File {
        std::string relative;
        std::string title;
        int32_t lengthMs;
    };

    void SetUp() override {
        PluginTest::SetUp();
        game.MakeDir("scripts");  // where the game keeps its plug-ins
        files = {
            {"mp3_stations/Rock/a.mp3", "Alpha", 181000},
            {"mp3_stations/Rock/b.mp3", "Beta", 62000},
            {"mp3_stations/Rock/broken.mp3", "", -1},
            {"mp3_stations/Rock/c.mp3", "", 5000},
            {"mp3_stations/Jazz/d.mp3", "Delta", 240000},
        };
        for (const File& f : files) Write(f, f.title);
    }

    void Write(const File& f, const std::string& title) {
        const std::string tag =
            title.empty() ? "" : id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, title)));
        // A file without a length holds no frames: no track.
        game.WriteFile(f.relative,
                       tag + (f.lengthMs >= 0 ? mp3::TrackOfLength(f.lengthMs) : id3::FakeAudio(400)));
        // Written long before the start: a file whose entry the cache trusts.
        const fs::path path = game.path() / f.relative;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    // A new start of the game on the same folder, the cache as it is on the
    // disk; answers the track files it opened.
    Opens Start(const std::string& settings = "") {
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        if (!settings.empty()) game.WriteFile("scripts/jukelo.ini", settings);
        for (const File& f : files)
            if (f.lengthMs >= 0)
                SimCatalogAddStream((game.path() / f.relative).string(), f.lengthMs);
        return StartGraphicsRecordingOpens();
    }

    static Opens StartGraphicsRecordingOpens() {
        SimRecordOpenAttempts(true);
        PosixRecordOpenedFiles(true);
        SimStartGraphics();
        Opens opens;
        for (const SimOpenAttempt& a : SimOpenAttempts())
            if (IsTrackFile(a.path)) opens.names.push_back(NameOf(a.path));
        for (const std::string& path : PosixOpenedFiles())
            if (IsTrackFile(path)) opens.names.push_back(NameOf(path));
        std::sort(opens.names.begin(), opens.names.end());
        opens.names.erase(std::unique(opens.names.begin(), opens.names.end()), opens.names.end());
        PosixRecordOpenedFiles(false);
        SimRecordOpenAttempts(false);
        return opens;
    }

    std::vector<Station> FullScan() {
        Start("[COMMON_UI]\r\nTRACK_CACHE=0\r\n");
        std::vector<Station> full = Stations();
        fs::remove(game.path() / "scripts/jukelo.ini");
        return full;
    }

    std::string Log() {
        std::ifstream in(game.path() / "scripts/jukelo.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path CacheFile() const { return game.path() / "scripts/jukelo.cache"; }

    std::vector<File> files;
};

// Another program holds the file `name` (none for ""): neither the plug-in
// nor the sound library can open it.
void Hold(const std::string& name) {
    PosixHoldFile(name);
    SimHoldFile(name);
}

const std::vector<std::string> EveryFile = {"a.mp3", "b.mp3", "broken.mp3", "c.mp3", "d.mp3"};

// An unchanged library starts without opening a single track file, the file
// that would not open included, and lists exactly what the scan listed.
TEST_F(TrackCacheScan, UnchangedLibraryOpensNoTrackFile) {
    EXPECT_EQ(Start().names, EveryFile);
    const std::vector<Station> scanned = Stations();
    ASSERT_EQ(scanned.size(), 2u);
    ASSERT_EQ(scanned[1].tracks.size(), 3u);  // broken.mp3 is not a track
    EXPECT_EQ(scanned[1].tracks[2].title, "\"c.mp3\"");
    EXPECT_TRUE(fs::exists(CacheFile()));
    EXPECT_NE(Log().find("scan: 0 tracks from the cache, 5 files scanned"), std::string::npos)
        << Log();

    EXPECT_EQ(Start().names, std::vector<std::string>{});
    EXPECT_EQ(Stations(), scanned);
    EXPECT_NE(Log().find("scan: 4 tracks from the cache, 0 files scanned"), std::string::npos)
        << Log();
}

// One file changed in any way opens that file alone, and the lists are those
// a full scan of the changed library gives.
TEST_F(TrackCacheScan, OneChangedFileIsTheOnlyFileOpened) {
    using Apply = std::function<void()>;
    struct Case {
        const char* name;
        Apply change;
        std::vector<std::string> opened;
        std::string titleOfB;
    };
    const auto later = [](const fs::path& path) {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(10));
    };
    const std::vector<Case> cases = {
        {"Grown", [this] { Write(files[1], "Beta two"); }, {"b.mp3"}, "\"Beta two\""},
        // Same size, other tag: only the time tells.
        {"SameSizeTimeMoved",
         [&] {
             Write(files[1], "Bext");
             later(game.path() / files[1].relative);
         },
         {"b.mp3"},
         "\"Bext\""},
        {"Added",
         [this] {
             files.push_back({"mp3_stations/Rock/ab.mp3", "New", 1000});
             Write(files.back(), "New");
         },
         {"ab.mp3"},
         "\"Beta\""},
        {"Removed", [this] { fs::remove(game.path() / files[0].relative); }, {}, "\"Beta\""},
        {"RefusedFileNowPlays",
         [&] {
             files[2].lengthMs = 3000;
             Write(files[2], "");
             later(game.path() / files[2].relative);
         },
         {"broken.mp3"},
         "\"Beta\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game.path() / "mp3_stations");
        fs::remove(CacheFile());
        SetUp();
        Start();
        c.change();
        EXPECT_EQ(Start().names, c.opened);
        const std::vector<Station> cached = Stations();
        ASSERT_EQ(cached.size(), 2u);
        const auto b = std::find_if(cached[1].tracks.begin(), cached[1].tracks.end(),
                                    [](const Track& t) { return t.path.ends_with("\\b.mp3"); });
        ASSERT_NE(b, cached[1].tracks.end());
        EXPECT_EQ(b->title, c.titleOfB);
        EXPECT_EQ(FullScan(), cached);
    }
}

// What the cache could not be sure of is read again at the next start: a
// file that could not be read at all (another program held it), and a tag
// edited within the disk's time resolution after the scan read it, the size
// and the time unchanged.
TEST_F(TrackCacheScan, WhatTheCacheCannotBeSureOfIsReadAgain) {
    struct Case {
        const char* name;
        std::function<void()> beforeFirstStart;
        std::function<void()> beforeSecondStart;
        std::string titleOfB;
    };
    const fs::path b = game.path() / files[1].relative;
    fs::file_time_type firstTime;
    const std::vector<Case> cases = {
        {"HeldByAnotherProgram", [] { Hold("b.mp3"); }, [] { Hold(""); }, "\"Beta\""},
        {"EditedWithinTwoSecondsAtItsSize",
         [&] {
             fs::last_write_time(b, fs::file_time_type::clock::now());
             firstTime = fs::last_write_time(b);
         },
         [&] {
             Write(files[1], "Bext");
             fs::last_write_time(b, firstTime);
         },
         "\"Bext\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game.path() / "mp3_stations");
        fs::remove(CacheFile());
        SetUp();
        c.beforeFirstStart();
        Start();
        c.beforeSecondStart();
        EXPECT_EQ(Start().names, std::vector<std::string>{"b.mp3"});
        const std::vector<Station> stations = Stations();
        ASSERT_EQ(stations.size(), 2u);
        ASSERT_EQ(stations[1].tracks.size(), 3u);
        EXPECT_EQ(stations[1].tracks[1].title, c.titleOfB);
        // Read once more and written again, the file is settled and trusted.
        fs::last_write_time(b, fs::file_time_type::clock::now() - std::chrono::hours(1));
        Start();
        EXPECT_EQ(Start().names, std::vector<std::string>{});
    }
}

// A playlist station keeps its entries in the cache like a folder: an
// unchanged library opens none of the files it names, one changed file is
// the only one opened, and the lists are those a full scan gives.
TEST_F(TrackCacheScan, APlaylistStationOpensOnlyWhatChanged) {
    game.WriteFile("mp3_stations/Mix.m3u8", "#EXTM3U\r\nJazz\\d.mp3\r\nRock\\a.mp3\r\n");
    Start();
    const std::vector<Station> scanned = Stations();
    ASSERT_EQ(scanned.size(), 3u);
    ASSERT_EQ(scanned[1].name, "Mix");
    ASSERT_EQ(scanned[1].tracks.size(), 2u);
    EXPECT_EQ(scanned[1].tracks[0].title, "\"Delta\"");

    EXPECT_EQ(Start().names, std::vector<std::string>{});
    EXPECT_EQ(Stations(), scanned);

    Write(files[4], "Delta two");  // d.mp3, in Jazz and in the playlist
    EXPECT_EQ(Start().names, std::vector<std::string>{"d.mp3"});
    const std::vector<Station> cached = Stations();
    EXPECT_EQ(cached[1].tracks[0].title, "\"Delta two\"");
    EXPECT_EQ(FullScan(), cached);
}

// A cache that is off in any way is passed over whole: every file is opened,
// the lists are those of the first scan, and a good cache is written again.
TEST_F(TrackCacheScan, DamagedCacheGivesAFullScanAndIsWrittenAgain) {
    using Apply = std::function<void(std::string&)>;
    const std::vector<std::pair<const char*, Apply>> damages = {
        {"Empty", [](std::string& b) { b.clear(); }},
        {"Cut", [](std::string& b) { b.resize(b.size() - 9); }},
        {"ByteChanged", [](std::string& b) { b[b.size() / 2] ^= 0x5A; }},
        {"NotACache", [](std::string& b) { b = "[KEYBINDS]\r\nNEXT_TRACK=34\r\n"; }},
    };
    Start();
    const std::vector<Station> scanned = Stations();
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        std::string bytes;
        {
            std::ifstream in(CacheFile(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(bytes.empty());
        damage(bytes);
        game.WriteFile("scripts/jukelo.cache", bytes);
        EXPECT_EQ(Start().names, EveryFile);
        EXPECT_EQ(Stations(), scanned);
        EXPECT_NE(Log().find("jukelo.cache was damaged"), std::string::npos) << Log();
        EXPECT_EQ(Start().names, std::vector<std::string>{});
        EXPECT_EQ(Stations(), scanned);
    }
}

// With the cache turned off every start opens every file, and no cache is
// written.
TEST_F(TrackCacheScan, TurnedOffEveryStartOpensEveryFile) {
    const std::string off = "[COMMON_UI]\r\nTRACK_CACHE=0\r\n";
    EXPECT_EQ(Start(off).names, EveryFile);
    EXPECT_EQ(Start(off).names, EveryFile);
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_NE(Log().find("cache off"), std::string::npos) << Log();
}

// A cache is bound to the game folder it was written for: the same library
// under another folder is scanned in full.
TEST_F(TrackCacheScan, CacheOfAnotherGameFolderIsNotUsed) {
    Start();
    TempDir other;
    fs::copy(game.path(), other.path(), fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(other.path() / "scripts/jukelo.cache"));
    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = other.str();
    StartHost(config);
    for (const File& f : files)
        if (f.lengthMs >= 0) SimCatalogAddStream((other.path() / f.relative).string(), f.lengthMs);
    EXPECT_EQ(StartGraphicsRecordingOpens().names, EveryFile);
}

}  // namespace
