#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sim/sim_display.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/plugin_reset.h"
#include "core/player_state.h"
#include "core/startup_log.h"
#include "tests/support/folder_stations.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;

namespace {

using StartupLog = PluginTest;

std::string ReadLog(const TempDir& game) {
    std::ifstream in(game.path() / "scripts" / "jukelo.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "not a CRLF line: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

long CountStarting(const std::vector<std::string>& lines, const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// "started: 2026-12-17 18:40:12": the prefix, then a date and a time.
bool IsDatedLine(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0 || line.size() != prefix.size() + 19) return false;
    const std::string stamp = line.substr(prefix.size());
    for (size_t i = 0; i < stamp.size(); ++i) {
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0' ? !std::isdigit(static_cast<unsigned char>(stamp[i]))
                            : stamp[i] != expected)
            return false;
    }
    return true;
}

std::string GameFolderAsThePluginSeesIt() { return GamePath(""); }

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(StartupLog, ListsStationsSkippedFilesPassedOverSettingsAndTheArt) {
    MakeStationFolders(game, {{"Alpha", {1000, 2000}}});
    // 53 files the sound library will not stream: 50 are named, 3 counted.
    for (int i = 0; i < 53; ++i)
        game.WriteFile("mp3_stations/Beta/bad" + std::to_string(100 + i) + ".mp3", "x");
    game.WriteFile("scripts/jukelo.ini",
                   "[KEYBINDS]\r\nNEXT_TRAK=35\r\n[EXTRA]\r\nX=1\r\n[LIST_UI]\r\nLINE_GAP=3\r\n");
    SimStartGraphics();
    ASSERT_TRUE(Player.startedUp);

    const std::vector<std::string> lines = Lines(ReadLog(game));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("Jukelo ") + JUKELO_VERSION);
    EXPECT_TRUE(IsDatedLine(lines[1], "started: ")) << lines[1];
    EXPECT_EQ(lines[2], "game folder: " + GameFolderAsThePluginSeesIt());
    EXPECT_EQ(lines[3], "host release: 100 (the game's version 1.0)");
    EXPECT_EQ(lines[4], "the plug-in runs");
    EXPECT_TRUE(Has(lines, "station 1 \"Alpha\": 2 tracks") ||
                Has(lines, "station 2 \"Alpha\": 2 tracks"));
    EXPECT_TRUE(Has(lines, "station 1 \"Beta\": 0 tracks") ||
                Has(lines, "station 2 \"Beta\": 0 tracks"));
    const std::string reason = ": the sound library cannot stream it";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.rfind("  skipped bad1", 0) == 0 &&
                                       line.size() == 20 + reason.size() &&
                                       line.compare(20, std::string::npos, reason) == 0;
                            }),
              StartupLogSkippedShown);
    EXPECT_TRUE(Has(lines, "3 more skipped files not listed"));
    EXPECT_TRUE(Has(lines, "settings: scripts\\jukelo.ini read"));
    EXPECT_TRUE(Has(lines, "  passed over line 2: NEXT_TRAK=35 (not a setting)"));
    EXPECT_TRUE(Has(lines, "  passed over line 3: [EXTRA] (not a section of the plug-in)"));
    EXPECT_EQ(CountStarting(lines, "  passed over"), 2);  // X=1 lies in the passed-over section
    EXPECT_EQ(lines.back(),
              "device art: models\\jukelo_iii.txd did not load: the texts show without it");
}

std::vector<std::string> PassedOver(const std::vector<std::string>& lines) {
    std::vector<std::string> passed;
    for (const std::string& line : lines)
        if (line.rfind("  passed over", 0) == 0) passed.push_back(line);
    return passed;
}

// The log tells the lines the reader passes over as the installation check
// does, from the same judge: a line of any length is one line, so the line
// numbers after it stay right, and a line of a megabyte shows as its start.
TEST_F(StartupLog, TellsThePassedOverSettingsLinesAsTheReaderTakesThem) {
    const std::string megabyte(1 << 20, 'x');
    game.WriteFile("scripts/jukelo.ini",
                   "NEXT_TRACK=39\r\n"                        // 1: above any section
                   "[KEYBINDS]\r\n"                           // 2
                   "; " + std::string(1200, 'c') + "\r\n"     // 3: a long comment
                   "VOLUME_UP=100\r\n"                        // 4
                   "[LIST_UI]\r\n"                            // 5
                   "LINE_GAP=33\r\n"                          // 6
                   "line_gap=44\r\n"                          // 7: given again
                   "[KEYBINDS]\r\n"                           // 8: given again
                   "BROWSE_LIST=77\r\n"                       // 9: under it, not read
                   "[COMMON_UI]\r\n"                          // 10
                   "X=" + megabyte + "\r\n"                   // 11: a megabyte
                   "ITEM_PADDING_X=5\r\n"                     // 12
                   "FOO=1\r\n");                              // 13
    SimStartGraphics();
    ASSERT_TRUE(Player.startedUp);

    // What the reader made of it.
    EXPECT_EQ(Settings.NEXT_TRACK, 34);
    EXPECT_EQ(Settings.VOLUME_UP, 100);
    EXPECT_EQ(Settings.LINE_GAP, 33.0f);
    EXPECT_EQ(Settings.BROWSE_LIST, 76);
    EXPECT_EQ(Settings.ITEM_PADDING_X, 5.0f);

    const std::string log = ReadLog(game);
    EXPECT_LT(log.size(), 4096u);
    const std::vector<std::string> passed = PassedOver(Lines(log));
    ASSERT_EQ(passed.size(), 5u) << log;
    EXPECT_EQ(passed[0], "  passed over line 1: NEXT_TRACK=39 (above any section: not read)");
    EXPECT_EQ(passed[1], "  passed over line 7: line_gap=44 (given again: line 6 is the one read)");
    EXPECT_EQ(passed[2],
              "  passed over line 8: [KEYBINDS] (a section given again: only the first is read, "
              "nothing under this one)");
    EXPECT_EQ(passed[3], "  passed over line 11: X=" + std::string(254, 'x') + "... (not a setting)");
    EXPECT_EQ(passed[4], "  passed over line 13: FOO=1 (not a setting)");
}

// Saved as UTF-8 with a mark, the file's first section is lost to the
// profile reader: the log says so, and how to save it instead.
TEST_F(StartupLog, NamesTheByteOrderMarkThatHidesTheFirstSectionAndTheFix) {
    game.WriteFile("scripts/jukelo.ini",
                   "\xEF\xBB\xBF[KEYBINDS]\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=9\r\n");
    SimStartGraphics();
    const std::vector<std::string> lines = Lines(ReadLog(game));
    EXPECT_TRUE(Has(lines,
                    "settings: the file is saved as UTF-8 with a byte-order mark, which hides its "
                    "first section [KEYBINDS] from the game: the settings in it keep their "
                    "defaults. To fix it, save the file as ANSI (in Notepad: Save As, Encoding "
                    "ANSI)"))
        << ReadLog(game);
    const std::vector<std::string> passed = PassedOver(lines);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[0],
              "  passed over line 1: \xEF\xBB\xBF[KEYBINDS] (hidden by the byte-order mark in "
              "front of it: not a section to the game)");
    EXPECT_EQ(passed[1], "  passed over line 2: NEXT_TRACK=39 (above any section: not read)");
}

TEST_F(StartupLog, OnAnotherReleaseSaysWhyThePluginStaysOffAndWritesNothingElse) {
    game.MakeDir("scripts");
    SimConfig config;
    config.release = 110;
    StartHost(config);
    MakeStationFolders(game, {{"Alpha", {1000}}});
    SimStartGraphics();

    EXPECT_FALSE(Player.startedUp);
    const std::vector<std::string> off = Lines(ReadLog(game));
    ASSERT_EQ(off.size(), 6u) << ReadLog(game);
    EXPECT_EQ(off[3], "host release: 110 (the game's version 1.1 (the 1.1 patch))");
    // One line in the player's words with what to do, the detail below it.
    EXPECT_EQ(off[4],
              "the plug-in stays off: this is the game's version 1.1 (the 1.1 patch), and Jukelo "
              "runs on the game's version 1.0 only: start a version 1.0 program of the game to "
              "play with Jukelo. The game runs as without it");
    EXPECT_EQ(off[5], "  host release 110 found; the plug-in needs release 100");
    EXPECT_FALSE(fs::exists(game.path() / "scripts" / "jukelo.ini"));

    // The next start-up on the right release replaces the log.
    StartHost(SimConfig{});
    MakeStationFolders(game, {{"Alpha", {1000}}});
    SimStartGraphics();
    const std::vector<std::string> lines = Lines(ReadLog(game));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[4], "the plug-in runs");
    // The scan's lines come before what it found: a crash while it reads
    // leaves a log that says how far it came.
    EXPECT_EQ(lines[5], "scan: reading the stations beside the game");
    EXPECT_EQ(lines[6], "scan: reading station 1 \"Alpha\"");
    EXPECT_EQ(lines[7], "station 1 \"Alpha\": 1 track");
}

// The first copy of the plug-in in a game replaces the last game's log; a
// later copy adds its log below what the copies before it wrote, so no copy's
// cause is lost under another's.
TEST_F(StartupLog, TheFirstCopyReplacesTheLastGamesLogALaterCopyAddsToIt) {
    MakeStationFolders(game, {{"Alpha", {1000}}});
    game.WriteFile("scripts/jukelo.log", "the last game's log\r\n");
    SimStartGraphics();
    const std::string first = ReadLog(game);
    EXPECT_EQ(first.find("the last game's log"), std::string::npos) << first;
    EXPECT_EQ(first.rfind(std::string("Jukelo ") + JUKELO_VERSION + "\r\n", 0), 0u) << first;

    ResetPluginToLoaded();
    StartHost(SimConfig{});
    game.WriteFile("scripts/jukelo.log", "what an earlier copy of this game wrote\r\n");
    ASSERT_TRUE(PlatformFirstCopyInProcess());  // another copy of the plug-in asks first
    SimStartGraphics();
    const std::vector<std::string> lines = Lines(ReadLog(game));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "what an earlier copy of this game wrote");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string("Jukelo ") + JUKELO_VERSION);
    EXPECT_EQ(lines[6], "the plug-in runs");
}

TEST_F(StartupLog, WithoutAFolderToWriteInThePluginStartsAsBefore) {
    MakeStationFolders(game, {{"Alpha", {1000, 2000}}});
    SimStartGraphics();
    EXPECT_TRUE(Player.startedUp);
    EXPECT_EQ(Player.folderCount, 1);
    EXPECT_EQ(Player.stations[0].trackCount, 2);
    EXPECT_FALSE(fs::exists(game.path() / "scripts"));
}

TEST_F(StartupLog, StaysWithinItsLimitAndSaysWhereItStops) {
    // Names near the longest a path may have, and long settings lines.
    const std::string longName(180, 'n');
    for (int i = 0; i < 60; ++i)
        game.WriteFile("mp3_stations/Long/" + longName + std::to_string(100 + i) + ".mp3", "x");
    std::string ini = "[KEYBINDS]\r\n";
    for (int i = 0; i < 40; ++i) ini += "UNKNOWN_" + std::string(400, 'k') + "=1\r\n";
    game.WriteFile("scripts/jukelo.ini", ini);
    SimStartGraphics();

    const std::string log = ReadLog(game);
    EXPECT_LE(log.size(), StartupLogLimit);
    const std::vector<std::string> lines = Lines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "(the log stops here: it is kept under 16 KB)");
}

// Wherever the limit falls inside a line, the log stops with its note and
// within its limit: the passed-over settings lines grow a byte at a time, over
// enough lengths that the limit moves across more than one whole line (the
// lines stay short enough for the log to show them whole, and the limit falls
// among them: from the 20th of them at the shortest to the 16th).
TEST_F(StartupLog, StaysWithinItsLimitWhereverTheLimitFallsInALine) {
    const std::string longName(180, 'n');
    for (int i = 0; i < 60; ++i)
        game.WriteFile("mp3_stations/Long/" + longName + std::to_string(100 + i) + ".mp3", "x");
    game.WriteFile("scripts/jukelo.ini", "");
    SimStartGraphics();
    for (size_t keyLength = 164; keyLength < 164 + 48; ++keyLength) {
        SCOPED_TRACE(testing::Message() << "keys of " << keyLength << " letters");
        std::string line = "UNKNOWN_";
        line.append(keyLength, 'k');
        line += "=1\r\n";
        std::string ini = "[KEYBINDS]\r\n";
        for (int i = 0; i < 20; ++i) ini += line;
        game.WriteFile("scripts/jukelo.ini", ini);
        // A start-up log of its own each time: once this game's log has been
        // started, every further write adds to the file.
        fs::remove(game.path() / "scripts" / "jukelo.log");
        WriteStartupLog();
        const std::string log = ReadLog(game);
        EXPECT_LE(log.size(), StartupLogLimit);
        EXPECT_TRUE(log.ends_with("\r\n(the log stops here: it is kept under 16 KB)\r\n"));
    }
}

}  // namespace
