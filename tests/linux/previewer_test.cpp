// The previewer program run as a user runs it: on its built-in demo game, each
// run with its own cache folder.

#include <gtest/gtest.h>
#include <png.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::vector<int> At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Picture ReadPng(const fs::path& path) {
    Picture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0) {
        picture.width = int(image.width);
        picture.height = int(image.height);
    }
    return picture;
}

// Mono samples of a sound file and its rate.
std::vector<float> ReadMono(const fs::path& path, int& rate) {
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> mono;
    if (file == nullptr) return mono;
    std::vector<float> frames(size_t(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += frames[size_t(i) * info.channels + c];
        mono.push_back(sum / float(info.channels));
    }
    rate = info.samplerate;
    return mono;
}

// Energy at each semitone from 110 Hz to 1760 Hz (Goertzel), normalised: a
// fingerprint of which tones sound.
std::vector<double> Semitones(const std::vector<float>& samples, int rate, double fromSec,
                              double toSec) {
    const size_t first = size_t(fromSec * rate);
    const size_t last = std::min(samples.size(), size_t(toSec * rate));
    std::vector<double> energy;
    double total = 0;
    for (int n = 0; n <= 48; ++n) {
        const double hz = 110.0 * std::pow(2.0, n / 12.0);
        const double coefficient = 2 * std::cos(2 * M_PI * hz / rate);
        double s1 = 0, s2 = 0;
        for (size_t i = first; i < last; ++i) {
            const double s = samples[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        energy.push_back(s1 * s1 + s2 * s2 - coefficient * s1 * s2);
        total += energy.back() * energy.back();
    }
    for (double& e : energy) e /= std::sqrt(total) + 1e-30;
    return energy;
}

double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0;
    for (size_t i = 0; i < a.size(); ++i) dot += a[i] * b[i];
    return dot;
}

// The demo file whose sound matches the recording between the two times best.
std::string BestMatchingFile(const fs::path& game, const std::vector<float>& recording, int rate,
                             double fromSec, double toSec) {
    const std::vector<double> heard = Semitones(recording, rate, fromSec, toSec);
    std::string best;
    double bestScore = -1;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".mp3" && ext != ".wav") continue;
        int fileRate = 0;
        const std::vector<float> samples = ReadMono(entry.path(), fileRate);
        if (samples.empty()) continue;
        const double score =
            Similarity(heard, Semitones(samples, fileRate, 0, double(samples.size()) / fileRate));
        if (score > bestScore) {
            bestScore = score;
            best = entry.path().filename().string();
        }
    }
    return best;
}

double Rms(const std::vector<float>& samples, int rate, double fromSec, double toSec) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = size_t(fromSec * rate); i < std::min(samples.size(), size_t(toSec * rate));
         ++i, ++count)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// Station 1, next track, the list opened, one down, chosen; then the list again
// and four steps right: past the other folder stations and the playlist
// station to the first radio.
constexpr const char* DemoScript =
    "10 down 1\n11 up 1\n"
    "40 down PageDown\n41 up PageDown\n"
    "70 down L\n71 up L\n"
    "80 down Down\n81 up Down\n"
    "90 down Enter\n91 up Enter\n"
    "130 down L\n131 up L\n"
    "140 down Right\n141 up Right\n150 down Right\n151 up Right\n"
    "160 down Right\n161 up Right\n170 down Right\n171 up Right\n";

class PreviewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "script.txt") << DemoScript;
        environment = "XDG_CACHE_HOME=" + (dir.path() / "cache").string();
    }
    json RunUpTo(int frames, const std::string& name, const std::string& more = "") {
        const fs::path state = dir.path() / (name + ".json");
        const SimRun run =
            RunSim(environment, "--headless --frames " + std::to_string(frames) + " --script " +
                                    (dir.path() / "script.txt").string() + " --state-json " +
                                    state.string() + " --screenshot " +
                                    (dir.path() / (name + ".png")).string() + " " + more);
        EXPECT_EQ(run.status, 0) << run.output;
        return json::parse(ReadText(state));
    }
    fs::path Game() const { return dir.path() / "cache" / "jukelo" / "demo-game"; }

    TempDir dir;
    std::string environment;
};

TEST_F(PreviewerTest, DemoGameIsBuiltInTheCacheFolder) {
    const SimRun run = RunSim(environment, "--headless --frames 2");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* folder : {"Dawn Chords", "Evening Tones", "Night Bells"})
        EXPECT_TRUE(fs::is_directory(Game() / "mp3_stations" / folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(Game() / "mp3_stations" / "Road Mix.m3u8"));
    for (const char* wav : {"CHAT.wav", "RISE.wav", "MSX.wav", "HEAD.wav", "GAME.wav", "CLASS.wav",
                            "LIPS.wav", "KJAH.wav", "FLASH.wav"})
        EXPECT_TRUE(fs::is_regular_file(Game() / "AUDIO" / wav)) << wav;
    EXPECT_TRUE(fs::is_regular_file(Game() / "models" / "jukelo_iii.txd"));
    // The plug-in wrote its settings file on the first start.
    EXPECT_TRUE(fs::is_regular_file(Game() / "scripts" / "jukelo.ini"));

    // A deleted track comes back with --reset-demo.
    const fs::path track = Game() / "mp3_stations" / "Night Bells" / "01 Lantern.mp3";
    fs::remove(track);
    ASSERT_EQ(RunSim(environment, "--headless --frames 1").status, 0);
    EXPECT_FALSE(fs::exists(track));
    ASSERT_EQ(RunSim(environment, "--reset-demo --headless --frames 1").status, 0);
    EXPECT_TRUE(fs::exists(track));
}

// A demo game made before the playlist station (its marker names no layout)
// gains the playlist on the next start and nothing else: a track the player
// deleted stays deleted. Once there, the playlist is the player's too: deleted,
// it does not come back.
TEST_F(PreviewerTest, AnOlderDemoGameGainsThePlaylistStationOnly) {
    ASSERT_EQ(RunSim(environment, "--headless --frames 1").status, 0);
    const fs::path playlist = Game() / "mp3_stations" / "Road Mix.m3u8";
    const fs::path track = Game() / "mp3_stations" / "Night Bells" / "01 Lantern.mp3";
    ASSERT_TRUE(fs::is_regular_file(playlist));
    const std::string written = ReadText(playlist);
    fs::remove(playlist);
    fs::remove(track);
    std::ofstream(Game() / "demo-complete") << "built by jukelo-sim\n";

    const fs::path state = dir.path() / "older.json";
    const SimRun run = RunSim(environment, "--headless --frames 1 --state-json " + state.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(playlist), written);
    EXPECT_FALSE(fs::exists(track));
    EXPECT_EQ(json::parse(ReadText(state)).at("stations")[3].at("name"), "Road Mix");

    fs::remove(playlist);
    ASSERT_EQ(RunSim(environment, "--headless --frames 1").status, 0);
    EXPECT_FALSE(fs::exists(playlist));
}

TEST_F(PreviewerTest, ScriptedRunShowsEachStepInStateAndPictures) {
    json state = RunUpTo(35, "selected");
    const json& stations = state.at("stations");
    ASSERT_EQ(stations.size(), 14u);
    EXPECT_EQ(stations[0], json::parse(R"({"index": 0, "kind": "folder", "name": "Dawn Chords",
                                          "trackCount": 3})"));
    // The playlist sorts after the folders and is named without its extension.
    EXPECT_EQ(stations[3], json::parse(R"({"index": 3, "kind": "folder", "name": "Road Mix",
                                          "trackCount": 3})"));
    EXPECT_EQ(stations[4].at("kind"), "radio");
    EXPECT_EQ(stations[4].at("name"), "Chatterbox");
    EXPECT_EQ(stations[13].at("kind"), "off");
    EXPECT_EQ(state.at("currentStation"), 0);
    EXPECT_EQ(state.at("host").at("trackListSet"), true);
    EXPECT_EQ(state.at("host").at("trackCount"), 3);
    EXPECT_EQ(state.at("host").at("trackIndex"), 0);
    EXPECT_EQ(state.at("currentTrack").at("title"), "Sunrise");
    EXPECT_EQ(state.at("stream").at("open"), true);
    EXPECT_EQ(state.at("settings").at("BROWSE_LIST"), 76);
    EXPECT_EQ(state.at("settings").at("TEXT_SCALE"), json::parse("[0.25, 0.5]"));
    EXPECT_EQ(state.at("volume"), 64);

    state = RunUpTo(65, "next");
    EXPECT_EQ(state.at("host").at("trackIndex"), 1);
    // The UTF-16 tag, read and shown with its accents.
    EXPECT_EQ(state.at("currentTrack").at("title"), "Caf\xC3\xA9 Cr\xC3\xA8me \xC3\xA0 l'aube");

    state = RunUpTo(85, "list");
    EXPECT_EQ(state.at("listMode"), true);
    EXPECT_EQ(state.at("listCursor"), 2);
    EXPECT_EQ(state.at("host").at("trackIndex"), 1);

    state = RunUpTo(125, "chosen");
    EXPECT_EQ(state.at("listMode"), false);
    EXPECT_EQ(state.at("host").at("trackIndex"), 2);
    const std::string path = state.at("currentTrack").at("path");
    EXPECT_NE(path.find("03 Long Road.mp3"), std::string::npos) << path;

    state = RunUpTo(200, "radio", "--audio-out " + (dir.path() / "out.wav").string());
    EXPECT_EQ(state.at("currentStation"), 4);
    EXPECT_EQ(state.at("currentStationName"), "Chatterbox");
    EXPECT_EQ(state.at("stream").at("open"), true);
    EXPECT_TRUE(state.at("currentTrack").is_null());

    // The pictures: the scene colour stays in the far corner; the list is
    // drawn where its settings put it only while it is open.
    const Picture selected = ReadPng(dir.path() / "selected.png");
    const Picture list = ReadPng(dir.path() / "list.png");
    ASSERT_EQ(selected.width, 640);
    ASSERT_EQ(list.height, 480);
    const std::vector<int> scene = {36, 52, 70};
    EXPECT_EQ(selected.At(635, 5), scene);
    EXPECT_EQ(list.At(635, 5), scene);
    // The first list line: x 25 units in, 265 units up on the 448-unit screen.
    const auto differsFromSceneNear = [&](const Picture& picture, int x, int y) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = 0; dx <= 40; ++dx)
                if (picture.At(x + dx, y + dy) != scene) return true;
        return false;
    };
    const int listX = 25 + 4, listY = 480 - 265 * 480 / 448 + 6;
    EXPECT_TRUE(differsFromSceneNear(list, listX, listY));
    EXPECT_FALSE(differsFromSceneNear(selected, listX, listY));
    // The panel's station line: x 72 units, 155 units up.
    const int stationX = 72 + 4, stationY = 480 - 155 * 480 / 448 + 6;
    EXPECT_TRUE(differsFromSceneNear(selected, stationX, stationY));

    // The sound: silence on Radio Off, then the chosen track, then the radio.
    int rate = 0;
    const std::vector<float> recording = ReadMono(dir.path() / "out.wav", rate);
    ASSERT_GT(rate, 0);
    EXPECT_LT(Rms(recording, rate, 0.0, 0.3), 1e-6);
    EXPECT_GT(Rms(recording, rate, 3.2, 4.4), 0.01);
    EXPECT_EQ(BestMatchingFile(Game(), recording, rate, 3.2, 4.4), "03 Long Road.mp3");
    // The radio from frame 170 on.
    EXPECT_GT(Rms(recording, rate, 5.9, 6.6), 0.01);
    EXPECT_EQ(BestMatchingFile(Game(), recording, rate, 5.9, 6.6), "CHAT.wav");
}

// The playlist station, selected by its digit, plays the playlist's entries
// in the playlist's order, not in their stations' order: its first entry is
// the second track of the last folder station.
TEST_F(PreviewerTest, ThePlaylistStationPlaysItsEntriesInItsOwnOrder) {
    const fs::path first = dir.path() / "first.json";
    SimRun run =
        RunSim(environment, "--headless --frames 30 --keys 5:4 --state-json " + first.string());
    ASSERT_EQ(run.status, 0) << run.output;
    json state = json::parse(ReadText(first));
    EXPECT_EQ(state.at("currentStation"), 3);
    EXPECT_EQ(state.at("currentStationName"), "Road Mix");
    EXPECT_EQ(state.at("host").at("trackCount"), 3);
    EXPECT_EQ(state.at("host").at("trackIndex"), 0);
    EXPECT_EQ(state.at("currentTrack").at("title"), "Starlight");
    std::string path = state.at("currentTrack").at("path");
    EXPECT_NE(path.find("Night Bells\\02 Starlight.mp3"), std::string::npos) << path;

    // Left to play, each entry in turn (four seconds each, from frame 5),
    // told apart by its sound. Whole tracks: the first second of a track can
    // sound like a radio tone of the same root.
    const fs::path last = dir.path() / "last.json";
    const fs::path sound = dir.path() / "playlist.wav";
    run = RunSim(environment, "--headless --frames 360 --keys 5:4 --audio-out " + sound.string() +
                                  " --state-json " + last.string());
    ASSERT_EQ(run.status, 0) << run.output;
    state = json::parse(ReadText(last));
    EXPECT_EQ(state.at("host").at("trackIndex"), 2);
    EXPECT_EQ(state.at("currentTrack").at("title"), "Sunrise");
    int rate = 0;
    const std::vector<float> recording = ReadMono(sound, rate);
    ASSERT_GT(rate, 0);
    const struct {
        double from, to;
        const char* file;
    } heard[] = {{0.5, 3.9, "02 Starlight.mp3"},
                 {4.5, 7.9, "03 Nocturne.mp3"},
                 {8.5, 11.9, "01 Sunrise.mp3"}};
    for (const auto& h : heard) {
        EXPECT_GT(Rms(recording, rate, h.from, h.to), 0.01) << h.file;
        EXPECT_EQ(BestMatchingFile(Game(), recording, rate, h.from, h.to), h.file);
    }
}

// The open attempts of the state file on the files whose path holds `part`,
// grouped into runs: attempts less than the station's two-second rest apart.
std::vector<std::vector<std::string>> AttemptRuns(const json& state, const std::string& part) {
    std::vector<std::vector<std::string>> runs;
    int64_t last = 0;
    for (const json& attempt : state.at("openAttempts")) {
        const std::string path = attempt.at("path");
        if (path.find(part) == std::string::npos || attempt.at("opened") == true) continue;
        const int64_t tick = attempt.at("tickMs");
        if (runs.empty() || tick - last >= 2000) runs.emplace_back();
        runs.back().push_back(path);
        last = tick;
    }
    return runs;
}

// Station 1 plays "01 Sunrise" (four seconds); a script deletes the next
// file while it plays: the watch on the stations folder takes it out of the
// list within a second, so it is never tried, and the station goes on to the
// file after it. Then the whole station folder goes: within a second the
// station's list is empty, Sunrise stops (its file is gone) and no file is
// tried.
TEST_F(PreviewerTest, ScriptedDeletionsWhileAStationPlays) {
    const auto run = [&](const std::string& name, int frames, const std::string& deleted,
                         const std::string& more) {
        std::ofstream(dir.path() / (name + ".txt"))
            << "10 down 1\n11 up 1\n20 delete mp3_stations/Dawn Chords" << deleted << "\n";
        const fs::path state = dir.path() / (name + ".json");
        const SimRun result =
            RunSim(environment, "--headless --frames " + std::to_string(frames) + " --script " +
                                    (dir.path() / (name + ".txt")).string() + " --state-json " +
                                    state.string() + " --audio-out " +
                                    (dir.path() / (name + ".wav")).string() + " " + more);
        EXPECT_EQ(result.status, 0) << result.output;
        return json::parse(ReadText(state));
    };

    json state = run("next-deleted", 200, "/02 Cafe.mp3", "");
    EXPECT_FALSE(fs::exists(Game() / "mp3_stations" / "Dawn Chords" / "02 Cafe.mp3"));
    EXPECT_EQ(state.at("stream").at("open"), true);
    const std::string path = state.at("currentTrack").at("path");
    EXPECT_NE(path.find("03 Long Road.mp3"), std::string::npos) << path;
    EXPECT_TRUE(AttemptRuns(state, "02 Cafe.mp3").empty());
    int rate = 0;
    std::vector<float> recording = ReadMono(dir.path() / "next-deleted.wav", rate);
    ASSERT_GT(rate, 0);
    EXPECT_GT(Rms(recording, rate, 5.0, 6.5), 0.01);
    EXPECT_EQ(BestMatchingFile(Game(), recording, rate, 5.0, 6.5), "03 Long Road.mp3");

    state = run("all-deleted", 330, "", "--reset-demo");
    EXPECT_FALSE(fs::exists(Game() / "mp3_stations" / "Dawn Chords"));
    EXPECT_EQ(state.at("stream").at("open"), false);
    EXPECT_TRUE(AttemptRuns(state, "Dawn Chords").empty());
    recording = ReadMono(dir.path() / "all-deleted.wav", rate);
    EXPECT_GT(Rms(recording, rate, 0.2, 0.6), 0.01);  // Sunrise plays until the watch looks
    EXPECT_LT(Rms(recording, rate, 2.1, 10.9), 1e-6);
}

TEST_F(PreviewerTest, KeysOptionAndPeriodicScreenshots) {
    const fs::path shots = dir.path() / "shots";
    const fs::path state = dir.path() / "state.json";
    const SimRun run = RunSim(environment,
                              "--headless --frames 40 --fps 60 --keys 5:2,20:L+Down "
                              "--screenshot-every 10 " +
                                  shots.string() + " --state-json " + state.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json text = json::parse(ReadText(state));
    EXPECT_EQ(text.at("currentStation"), 1);
    EXPECT_EQ(text.at("listMode"), true);
    for (const char* name :
         {"frame-000000.png", "frame-000010.png", "frame-000020.png", "frame-000030.png"})
        EXPECT_TRUE(fs::is_regular_file(shots / name)) << name;
    EXPECT_FALSE(fs::exists(shots / "frame-000040.png"));
}

TEST_F(PreviewerTest, BadArgumentsAreRefusedWithAMessage) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--headless --keys 10:NoSuchKey", "unknown key"},
        {"--headless --keys ten:L", "bad key entry"},
        {"--headless --script /nonexistent/script.txt", "cannot read script"},
        {"--headless --screen 640", "--screen: 640 is not a size"},
        {"--frobnicate", "not expected: --frobnicate"},
    };
    for (const auto& c : cases) {
        const SimRun run = RunSim(environment, c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << run.output;
    }
}

TEST_F(PreviewerTest, HelpAndVersionAnswerAndRunNothing) {
    const struct {
        const char* arguments;
        std::string output;
    } cases[] = {
        {"--version", std::string("jukelo-sim ") + JUKELO_VERSION + "\n"},
        {"--help", "usage: jukelo-sim [OPTIONS] [SUBCOMMAND]\n"},
        {"-h", "usage: jukelo-sim [OPTIONS] [SUBCOMMAND]\n"},
        {"--headless --frames 5 --help", "usage: jukelo-sim [OPTIONS] [SUBCOMMAND]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const SimRun run = RunSim(environment, c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.substr(0, c.output.size()), c.output) << run.output;
        EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(Game()));  // not even the demo game was built
}

// The state file is JSON a strict parser reads whatever the player holds: the
// host's 8-bit texts as Windows-1252 (the same reading as the scan report),
// and a layout value read as infinite is no bare inf.
TEST_F(PreviewerTest, StateJsonIsStrictJson) {
    TempDir game;
    game.WriteFile(
        "mp3_stations/Alpha/a.mp3",
        Mp3File(id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "Caf\xE9 \x80 \xED\xA0\x80")))));
    game.WriteFile("scripts/jukelo.ini", "[LIST_UI]\r\nLINE_GAP=inf\r\nLIST_START_X=nan\r\n");
    const fs::path state = dir.path() / "state.json";
    const SimRun run =
        RunSim(environment, "--headless --game-dir " + game.str() +
                                " --frames 5 --keys 1:1 --state-json " + state.string());
    ASSERT_EQ(run.status, 0) << run.output;
    json parsed;
    ASSERT_NO_THROW(parsed = json::parse(ReadText(state))) << ReadText(state);
    EXPECT_EQ(parsed.at("currentTrack").at("title"), "Caf\u00E9 \u20AC \u00ED\u00A0\u20AC");
    for (const char* key : {"LINE_GAP", "LIST_START_X"}) {
        const json& value = parsed.at("settings").at(key);
        EXPECT_TRUE(value.is_null() || value.is_number()) << key << ": " << value;
    }
}

// The offscreen video driver loads EGL libraries that keep allocations at
// exit; leak checks belong to the headless runs, memory errors stay checked.
constexpr const char* OffscreenWindow =
    " ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST_F(PreviewerTest, WindowRunsOffscreenAndEndsCleanly) {
    const SimRun run = RunSim(environment + OffscreenWindow, "--max-frames 5 --screen 800x600");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(Game() / "scripts" / "jukelo.ini"));
}

// The window tells the keys from its first frame (the same line is its
// title), carries out scripted keys, and writes the files asked for when it
// closes.
TEST_F(PreviewerTest, WindowTellsTheKeysAndWritesItsFilesOnClosing) {
    const fs::path state = dir.path() / "window.json";
    const fs::path shot = dir.path() / "window.png";
    const SimRun run = RunSim(environment + OffscreenWindow,
                              "--max-frames 40 --keys 5:1 --screenshot " + shot.string() +
                                  " --state-json " + state.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("keys: 1-9 station, PGDN/PGUP track, L list (UP/DOWN, RET, "
                              "LEFT/RIGHT), S shuffle, NUM+/NUM- volume, Esc pause"),
              std::string::npos)
        << run.output;
    const json parsed = json::parse(ReadText(state));
    EXPECT_EQ(parsed.at("currentStation"), 0);  // the digit 1 at frame 5
    const Picture picture = ReadPng(shot);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
}

TEST_F(PreviewerTest, WindowKeysFollowTheSettings) {
    TempDir game;
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
    game.WriteFile("scripts/jukelo.ini",
                   "[KEYBINDS]\r\nBROWSE_LIST=77\r\nNEXT_TRACK=176\r\nPREVIOUS_TRACK=0\r\n"
                   "TOGGLE_SHUFFLE=0\r\n");
    const SimRun run =
        RunSim(environment + OffscreenWindow, "--max-frames 2 --game-dir " + game.str());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("keys: 1-9 station, NEXT track, M list (UP/DOWN, RET, LEFT/RIGHT), "
                              "NUM+/NUM- volume, Esc pause"),
              std::string::npos)
        << run.output;
}

}  // namespace

namespace {

int StreamPositionMs(const std::string& state) {
    return json::parse(state).at("stream").at("positionMs");
}

TEST_F(PreviewerTest, ScriptedPauseHoldsTheStream) {
    const fs::path script = dir.path() / "pause.txt";
    std::ofstream(script) << "1 down 1\n2 up 1\n# the host's menu\n20 pause on\n";
    const fs::path state = dir.path() / "paused.json";
    ASSERT_EQ(RunSim(environment, "--headless --frames 60 --script " + script.string() +
                                      " --state-json " + state.string())
                  .status,
              0);
    const std::string text = ReadText(state);
    EXPECT_EQ(json::parse(text).at("host").at("paused"), true) << text;
    // Played from frame 1 to the pause at frame 20 only: about 0.6 s of 2 s.
    EXPECT_GT(StreamPositionMs(text), 400);
    EXPECT_LT(StreamPositionMs(text), 800);
}

}  // namespace

namespace {

TEST_F(PreviewerTest, AChosenTrackIsResumedWhenItsStationIsSelectedAgain) {
    const fs::path script = dir.path() / "choose.txt";
    // Station 1, the list opened, two rows down, chosen; a second later 1 again.
    std::ofstream(script) << "10 down 1\n11 up 1\n"
                             "40 down L\n41 up L\n"
                             "50 down Down\n51 up Down\n60 down Down\n61 up Down\n"
                             "70 down Enter\n71 up Enter\n"
                             "100 down 1\n101 up 1\n";
    const fs::path state = dir.path() / "again.json";
    ASSERT_EQ(RunSim(environment, "--headless --frames 110 --script " + script.string() +
                                      " --state-json " + state.string())
                  .status,
              0);
    const std::string text = ReadText(state);
    const json parsed = json::parse(text);
    EXPECT_EQ(parsed.at("currentStation"), 0) << text;
    EXPECT_EQ(parsed.at("host").at("trackIndex"), 2);
    const std::string path = parsed.at("currentTrack").at("path");
    EXPECT_NE(path.find("03 Long Road.mp3"), std::string::npos) << path;
    // Chosen at frame 70, left at 100 and resumed there: 40 frames of play.
    EXPECT_GT(StreamPositionMs(text), 1200);
    EXPECT_LT(StreamPositionMs(text), 1500);
}

TEST_F(PreviewerTest, ARelativeGameFolderPlaysAsAFullOne) {
    ASSERT_EQ(RunSim(environment, "--headless --frames 1").status, 0);  // builds the demo game
    const fs::path state = dir.path() / "relative.json";
    // Run from the test folder, naming the game folder relative to it.
    const SimRun run = RunSim("cd " + dir.str() + " && " + environment,
                              "--game-dir cache/jukelo/demo-game --headless --frames 30 "
                              "--keys 5:2 --state-json " +
                                  state.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string text = ReadText(state);
    const json parsed = json::parse(text);
    EXPECT_EQ(parsed.at("folderCount"), 4) << text;
    EXPECT_EQ(parsed.at("currentStation"), 1);
    EXPECT_EQ(parsed.at("stream").at("open"), true);
    EXPECT_GT(StreamPositionMs(text), 500);
}

}  // namespace
