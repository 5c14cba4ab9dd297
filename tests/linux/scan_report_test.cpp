// jukelo-sim scan: the stations and tracks of a game folder as the plug-in
// finds them, as text and as JSON that a strict parser reads back, with the
// plug-in's 8-bit texts read as Windows-1252 in both.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "library/playlist_entries.h"
#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

SimRun RunSim(const std::string& arguments) { return ::RunSim("", arguments); }

// Tags in the forms players meet: Latin-1 with quotes, backslash and the
// euro sign's byte, UTF-16 with a letter the code page lacks, Latin-1 bytes
// that would be an encoded surrogate or an overlong form if taken for UTF-8,
// an undefined byte, and an ID3v1 album with a tab.
void MakeOddTitles(const TempDir& game) {
    const std::string tags = id3::Tag(
        3, id3::Frame(3, "TIT2", id3::Text(0, "Say \"Hi\" \\ Caf\xE9 \x80")) +
               id3::Frame(3, "TPE1", id3::Text(1, id3::Utf16Le(u"\u00C6r\u00F8 \u2013 \u03A9"))));
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File(tags, id3::V1("", "", "Tab\there", ' ')));
    game.WriteFile("mp3_stations/Alpha/b.MP3", Mp3File());
    game.WriteFile("mp3_stations/Alpha/bad.mp3", "not audio");
    game.WriteFile("mp3_stations/Alpha/c.txt", Mp3File());
    game.MakeDir("mp3_stations/Alpha/x.mp3");
    const std::string odd =
        id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "\xED\xA0\x80 \xC0\xAF \xC3\xA9 \x81")) +
                        id3::Frame(3, "TALB",
                                   id3::Text(0,
                                             "Matin\xE9"
                                             "e")));
    game.WriteFile("mp3_stations/Alpha/odd.mp3", Mp3File(odd));
    game.MakeDir("mp3_stations/Beta");
    game.WriteFile("mp3_stations/loose.mp3", Mp3File());
}

TEST(ScanReport, JsonIsStrictAndReadsTheTagsAsAPlayerSeesThem) {
    TempDir game;
    MakeOddTitles(game);
    const SimRun run = RunSim("scan " + game.str() + " --json");
    ASSERT_EQ(run.status, 0) << run.output;
    json report;
    // The parser refuses ill-formed UTF-8, bare inf and nan, and bad escapes.
    ASSERT_NO_THROW(report = json::parse(run.output)) << run.output;

    const json& stations = report.at("stations");
    ASSERT_EQ(stations.size(), 12u);  // Alpha, Beta, nine radio stations, Radio Off
    const json& alpha = stations[0];
    EXPECT_EQ(alpha.at("name"), "Alpha");
    EXPECT_EQ(alpha.at("path"), game.str() + "/mp3_stations\\Alpha");

    struct Expected {
        const char* file;
        json title, artist, album;
    };
    const Expected tracks[] = {
        {"a.mp3", "Say \"Hi\" \\ Caf\u00E9 \u20AC", "\u00C6r\u00F8 \u2013 ?", "Tab\there"},
        {"b.MP3", "b.MP3", nullptr, nullptr},
        {"odd.mp3", "\u00ED\u00A0\u20AC \u00C0\u00AF \u00C3\u00A9 \u0081", nullptr, "Matin\u00E9e"},
    };
    const json& listed = alpha.at("tracks");
    ASSERT_EQ(listed.size(), std::size(tracks)) << listed.dump(1);
    for (size_t i = 0; i < std::size(tracks); ++i) {
        SCOPED_TRACE(tracks[i].file);
        EXPECT_EQ(listed[i].at("index"), i);
        EXPECT_EQ(listed[i].at("file"), tracks[i].file);
        EXPECT_EQ(listed[i].at("title"), tracks[i].title);
        EXPECT_EQ(listed[i].at("artist"), tracks[i].artist);
        EXPECT_EQ(listed[i].at("album"), tracks[i].album);
        EXPECT_EQ(listed[i].at("lengthMs"), 500);
    }
    EXPECT_EQ(alpha.at("skipped"),
              json::parse(R"([{"file":"bad.mp3","reason":"cannot be streamed"}])"));

    EXPECT_EQ(stations[1].at("name"), "Beta");
    EXPECT_TRUE(stations[1].at("tracks").empty());
    EXPECT_EQ(stations[2].at("name"), "Chatterbox");
    EXPECT_EQ(stations[2].at("path"), "AUDIO\\CHAT.wav");
    EXPECT_EQ(stations[11].at("name"), "Radio Off");
    EXPECT_TRUE(stations[11].at("path").is_null());
}

TEST(ScanReport, TextReportIsUtf8ByTheSameReading) {
    TempDir game;
    MakeOddTitles(game);
    const SimRun run = RunSim("scan " + game.str());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line : {
             "station 1: Alpha (",
             "  track 1: a.mp3 | Say \"Hi\" \\ Caf\u00E9 \u20AC | \u00C6r\u00F8 \u2013 ? | "
             "Tab\there | 500 ms\n",
             "  track 3: odd.mp3 | \u00ED\u00A0\u20AC \u00C0\u00AF \u00C3\u00A9 \u0081 | - | "
             "Matin\u00E9e | 500 ms\n",
             "  skipped: bad.mp3 (cannot be streamed)\n",
             "station 3: Chatterbox (AUDIO/CHAT.wav)\n",
             "station 12: Radio Off\n",
         })
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// Names on the disk are UTF-8; the plug-in meets them in Windows-1252, as on
// Windows. A name the code page cannot spell is listed with "?": it plays
// through its short name, which the report shows, where the disk keeps one,
// and is skipped with the reason where it keeps none.
TEST(ScanReport, FileNamesReadAsTheCodePageSpellsThem) {
    TempDir game;
    game.WriteFile("mp3_stations/M\u00FAsica/Caf\u00E9 \u20AC.mp3", Mp3File());
    game.WriteFile("mp3_stations/M\u00FAsica/\u65E5\u672C.mp3", Mp3File());
    game.WriteFile("mp3_stations/M\u00FAsica/Latin1 \xE9t\xE9.mp3", Mp3File());
    for (const bool shortNames : {true, false}) {
        SCOPED_TRACE(shortNames ? "short names" : "no short names");
        const SimRun run =
            RunSim("scan " + game.str() + " --json" + (shortNames ? "" : " --no-short-names"));
        ASSERT_EQ(run.status, 0) << run.output;
        json report;
        ASSERT_NO_THROW(report = json::parse(run.output)) << run.output;
        const json& station = report.at("stations")[0];
        EXPECT_EQ(station.at("name"), "M\u00FAsica");
        const json& tracks = station.at("tracks");
        ASSERT_EQ(tracks.size(), shortNames ? 3u : 2u) << station.dump(1);
        // The disk orders the names by their "?" form here.
        const size_t first = shortNames ? 1 : 0;
        EXPECT_EQ(tracks[first].at("title"), "Caf\u00E9 \u20AC.mp3");
        EXPECT_EQ(tracks[first].at("shortPath"), nullptr);
        // Bytes that are no UTF-8 are taken as the code page's own.
        EXPECT_EQ(tracks[first + 1].at("title"), "Latin1 \u00E9t\u00E9.mp3");
        if (shortNames) {
            EXPECT_EQ(tracks[0].at("file"), "??.mp3");
            EXPECT_EQ(tracks[0].at("title"), "??.mp3");
            const std::string shortPath = tracks[0].at("shortPath");
            EXPECT_TRUE(shortPath.ends_with("\\__~1.MP3")) << shortPath;
            EXPECT_EQ(station.at("skipped"), json::array());
        } else {
            EXPECT_EQ(station.at("skipped"),
                      json::parse(R"([{"file":"??.mp3","reason":"its name has letters this )"
                                  R"(system's code page lacks and its disk keeps no short )"
                                  R"(name: rename it in plain letters"}])"));
        }
    }
}

// Every file and folder under `root` with its size and time of change.
std::map<std::string, std::tuple<bool, uintmax_t, fs::file_time_type>> Snapshot(
    const fs::path& root) {
    std::map<std::string, std::tuple<bool, uintmax_t, fs::file_time_type>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const bool folder = entry.is_directory();
        entries[entry.path().string()] = {folder, folder ? 0 : entry.file_size(),
                                          entry.last_write_time()};
    }
    return entries;
}

// The plug-in's start-up writes its settings file when it is missing; the
// report runs that start-up and still leaves the folder as it found it.
TEST(ScanReport, WritesNothingIntoTheGameFolder) {
    struct Case {
        const char* name;
        const char* settingsFile;  // null: none
    };
    const Case cases[] = {
        {"no settings file", nullptr},
        {"a settings file without a header", "[LIST_UI]\r\nLINE_GAP=20\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
        game.MakeDir("scripts");
        if (c.settingsFile) game.WriteFile("scripts/jukelo.ini", c.settingsFile);
        const auto before = Snapshot(game.path());
        for (const char* arguments : {"", " --json"}) {
            const SimRun run = RunSim("scan " + game.str() + arguments);
            ASSERT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("a.mp3"), std::string::npos) << run.output;
        }
        EXPECT_EQ(Snapshot(game.path()), before);
        EXPECT_EQ(fs::exists(game.path() / "scripts" / "jukelo.ini"), c.settingsFile != nullptr);
    }
}

TEST(ScanReport, CommandLineAnswers) {
    TempDir game;
    game.WriteFile("a-file", "x");
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"scan", 2, "GAME_DIR is required (see jukelo-sim scan --help)\n"},
        {"scan " + game.str() + " --frobnicate", 2, "--frobnicate (see jukelo-sim scan --help)\n"},
        {"scan --help", 0, "usage: jukelo-sim scan [OPTIONS] GAME_DIR\n"},
        {"scan -h", 0, "usage: jukelo-sim scan [OPTIONS] GAME_DIR\n"},
        {"scan " + game.str() + "/missing", 1, "no such folder: " + game.str() + "/missing\n"},
        {"scan " + game.str() + "/a-file", 1, "/a-file is not a folder\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const SimRun run = RunSim(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// A playlist station lists the files it reaches, by the names the player
// gave them and with the short name where one was needed, and each entry it
// passes over with its line and why; without short names a foreign name is
// passed over with what to do.
TEST(ScanReport, PlaylistStationsShowTheirEntriesInThePlayersWords) {
    TempDir game;
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
    game.WriteFile("music/\u65E5\u672C.mp3", Mp3File());
    game.WriteFile("mp3_stations/Road.m3u8",
                   "#EXTM3U\nAlpha/a.mp3\n../music/\u65E5\u672C.mp3\nhttps://example.org/a.mp3\n"
                   "cover.jpg\nAlpha/gone.mp3\n");
    for (const bool shortNames : {true, false}) {
        SCOPED_TRACE(shortNames ? "short names" : "no short names");
        const SimRun run =
            RunSim("scan " + game.str() + " --json" + (shortNames ? "" : " --no-short-names"));
        ASSERT_EQ(run.status, 0) << run.output;
        const json road = json::parse(run.output).at("stations").at(1);
        EXPECT_EQ(road.at("name"), "Road");
        EXPECT_EQ(road.at("playlist"), true);
        const json& tracks = road.at("tracks");
        ASSERT_EQ(tracks.size(), shortNames ? 2u : 1u) << road.dump(1);
        EXPECT_EQ(tracks[0].at("file"), "a.mp3");
        EXPECT_TRUE(tracks[0].at("shortPath").is_null());
        std::map<std::string, std::string> skipped;
        for (const json& entry : road.at("skipped")) skipped[entry.at("file")] = entry.at("reason");
        EXPECT_EQ(skipped["line 4"], "a web address: only files on a disk play");
        EXPECT_EQ(skipped["line 5: cover.jpg"], "not an .mp3 file: only .mp3 files play")
            << road.dump(1);
        EXPECT_EQ(skipped["line 6: gone.mp3"], "no such file");
        if (shortNames) {
            EXPECT_EQ(tracks[1].at("file"), "??.mp3");
            const std::string shortPath = tracks[1].at("shortPath");
            EXPECT_NE(shortPath.find("~1.MP3"), std::string::npos) << shortPath;
            EXPECT_EQ(skipped.size(), 3u);
        } else {
            EXPECT_NE(skipped["line 3: ??.mp3"].find("rename it in plain letters"),
                      std::string::npos)
                << road.dump(1);
        }
    }
}

// A playlist file past the size bound, and one that is no text, say so in
// the scan with the playlist's name, as the log and the check say it.
TEST(ScanReport, APlaylistPastTheBoundOrNoTextSaysSo) {
    TempDir game;
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
    game.WriteFile("mp3_stations/Big.m3u",
                   "Alpha\\a.mp3\r\n" + std::string(PlaylistMaxBytes, '#') + "\r\nlate.mp3\r\n");
    // An MP3 file's first bytes: its tag's header.
    game.WriteFile("mp3_stations/Song.m3u", std::string("ID3\x04\0\0\0\0\0\0", 10));
    const SimRun run = RunSim("scan " + game.str() + " --json");
    ASSERT_EQ(run.status, 0) << run.output;
    const json report = json::parse(run.output);
    std::map<std::string, json> stations;
    for (const json& station : report.at("stations"))
        stations[station.at("name").get<std::string>()] = station;
    ASSERT_EQ(stations.count("Big"), 1u) << run.output;
    EXPECT_EQ(stations["Big"].at("tracks").size(), 1u);
    EXPECT_EQ(stations["Big"].at("notice"),
              "Big.m3u passes the 4 MB a playlist may hold: only its first line is read");
    EXPECT_EQ(stations["Song"].at("notice"),
              "Song.m3u is no text playlist: its byte 5 is 0, which no text holds, so none of its "
              "lines is read");
    EXPECT_TRUE(stations["Alpha"].at("notice").is_null());
}

}  // namespace
