#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

SimRun RunSim(const std::string& arguments) { return ::RunSim("", arguments); }

std::string RadioLines(int first) {
    const char* names[9] = {"Chatterbox",     "Rise FM",  "MSX FM",    "Head Radio",  "Game Radio",
                            "Double Clef FM", "Lips 106", "Jah Radio", "Flashback FM"};
    const char* files[9] = {"CHAT",  "RISE", "MSX",  "HEAD", "GAME",
                            "CLASS", "LIPS", "KJAH", "FLASH"};
    std::string lines;
    for (int r = 0; r < 9; ++r)
        lines += "{\"index\":" + std::to_string(first + r) + ",\"name\":\"" + names[r] +
                 "\",\"path\":\"AUDIO\\\\" + files[r] + ".wav\",\"tracks\":[],\"skipped\":[]},\n";
    return lines;
}

TEST(ScanReport, JsonListsStationsTracksAndSkippedFiles) {
    TempDir game;
    const std::string tags =
        id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "Say \"Hi\" \\ Caf\xE9")) +
                        id3::Frame(3, "TPE1", id3::Text(3, "Bj\xC3\xB6rk")));
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File(tags, id3::V1("", "", "Tab\there", ' ')));
    game.WriteFile("mp3_stations/Alpha/b.MP3", Mp3File());
    game.WriteFile("mp3_stations/Alpha/bad.mp3", "not audio");
    game.WriteFile("mp3_stations/Alpha/c.txt", Mp3File());
    game.MakeDir("mp3_stations/Alpha/x.mp3");
    game.MakeDir("mp3_stations/Beta");
    game.WriteFile("mp3_stations/loose.mp3", Mp3File());

    const SimRun run = RunSim("scan " + game.str() + " --json");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string root = game.str() + "/mp3_stations\\\\";
    const std::string expected =
        "{\"stations\":[\n"
        "{\"index\":0,\"name\":\"Alpha\",\"path\":\"" +
        root +
        "Alpha\",\"tracks\":["
        "{\"index\":0,\"file\":\"a.mp3\",\"title\":\"Say \\\"Hi\\\" \\\\ Caf\xC3\xA9\","
        "\"artist\":\"Bj\xC3\xB6rk\",\"album\":\"Tab\\there\",\"lengthMs\":500},"
        "{\"index\":1,\"file\":\"b.MP3\",\"title\":\"b.MP3\",\"artist\":null,\"album\":null,"
        "\"lengthMs\":500}],"
        "\"skipped\":[{\"file\":\"bad.mp3\",\"reason\":\"cannot be streamed\"}]},\n"
        "{\"index\":1,\"name\":\"Beta\",\"path\":\"" +
        root +
        "Beta\",\"tracks\":[],"
        "\"skipped\":[]},\n" +
        RadioLines(2) +
        "{\"index\":11,\"name\":\"Radio Off\",\"path\":null,\"tracks\":[],\"skipped\":[]}\n"
        "]}\n";
    EXPECT_EQ(run.output, expected);
}

TEST(ScanReport, TextReportAndMissingStationsFolder) {
    TempDir game;
    const SimRun run = RunSim("scan " + game.str());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1),
              "station 0: Chatterbox (AUDIO\\CHAT.wav)\n");
    EXPECT_NE(run.output.find("\nstation 9: Radio Off\n"), std::string::npos) << run.output;
}

TEST(ScanReport, WithoutGameFolderShowsUsage) {
    const SimRun run = RunSim("scan");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage"), std::string::npos);
}

}  // namespace
