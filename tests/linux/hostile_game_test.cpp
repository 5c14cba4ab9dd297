// Game folders laid out to hurt: broken tags, files that are no audio, odd
// names, long paths, many files, links that loop, files where folders belong
// and the other way round, settings files that are no settings. Each folder
// is started in this process (discovery, the scan, the settings, a short run
// of frames with keys) and then given to the previewer's scan and a short
// headless run as programs under a time limit. None may crash or hang, each
// gives what the rules give, and what lay at the settings file's place before
// lies there unchanged afterwards.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "config/settings.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_record.h"
#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/id3_builder.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t PageDown = 34;
constexpr int32_t KeyL = 76;
constexpr int32_t KeyUp = 38;
constexpr int32_t KeyDown = 40;
constexpr int32_t KeyRight = 39;
constexpr int32_t KeyEnter = 13;
constexpr int32_t LeftCtrl = 162;  // the default reload key
constexpr int32_t Digit1 = '1';

// A program run longer than this is taken for a hang.
constexpr const char* ProgramTimeLimit = "timeout -k 10 300";

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What lies at a path, as far as "unchanged" goes: its kind, and the bytes of
// a file or the names in a folder.
std::string Snapshot(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) return "missing";
    if (fs::is_fifo(status)) return "pipe";
    if (fs::is_directory(status)) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string listing = "folder:";
        for (const std::string& name : names) listing += name + "/";
        return listing;
    }
    return "file:" + FileBytes(path);
}

// One good track: a real MP3 the sound library streams.
void WriteTrack(const TempDir& game, const std::string& relative) {
    game.WriteFile(relative, Mp3File());
}

// Many names for one good track, without writing its bytes again.
void LinkTracks(const TempDir& game, const std::string& folder, int count, int firstNumber = 0) {
    const fs::path original = game.WriteFile(folder + "/original.mp3", Mp3File());
    for (int i = firstNumber; i < firstNumber + count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/t%05d.mp3", i);
        fs::create_hard_link(original, game.path() / (folder + name));
    }
    fs::remove(original);
}

// A listening socket's name in the file system; the socket itself is closed
// again, its name stays.
void MakeSocket(const fs::path& path) {
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(handle, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(handle);
}

// A path component of `length` characters, for paths of an exact length.
std::string NameOfLength(size_t length, const std::string& ending) {
    return std::string(length - ending.size(), 'n') + ending;
}

std::string TrackTitle(int32_t station, int32_t track) {
    const std::vector<const TrackRecord*> tracks = WalkStation(Player.stations[station]);
    if (track >= int32_t(tracks.size())) return "(no track)";
    return tracks[size_t(track)]->title;
}

struct HostileCase {
    const char* name;  // also the test's name, in words run together
    std::function<void(const TempDir& game)> layOut;
    int32_t folderCount;
    std::vector<int32_t> trackCounts;  // of the first stations, in table order
    int32_t nextTrackKey;              // what the settings end up with
    std::function<void()> moreChecks;  // after start-up, may be empty
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

const int32_t DefaultNextTrack = 34;

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"tag sizes far past the file",
         [](const TempDir& game) {
             // The tag claims 256 MB; the tone and an ID3v1 tag follow its
             // few real bytes.
             game.WriteFile("mp3_stations/Tags/huge.mp3",
                            Mp3File(id3::TagWithDeclaredSize(
                                        3, 0x0FFFFFFF, id3::Frame(3, "TIT2", id3::Text(0, "Huge"))),
                                    id3::V1("V1 Title", "V1 Artist", "V1 Album")));
             WriteTrack(game, "mp3_stations/Tags/plain.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         [] { EXPECT_EQ(TrackTitle(0, 0), "plain.mp3"); }},
        {"frames past the tag",
         [](const TempDir& game) {
             const std::string frame = id3::FrameWithSize(3, "TIT2", 5000, id3::Text(0, "Cut"));
             game.WriteFile("mp3_stations/Tags/cut.mp3",
                            Mp3File(id3::Tag(3, frame), id3::V1("V1 Title", "V1 Artist", "")));
         },
         1,
         {1},
         DefaultNextTrack,
         [] {
             // The broken frame gives nothing; the ID3v1 tag fills in.
             EXPECT_EQ(TrackTitle(0, 0), "V1 Title");
             EXPECT_STREQ(Player.stations[0].firstTrack->artist, "V1 Artist");
         }},
        {"0-byte and junk .mp3 files",
         [](const TempDir& game) {
             game.WriteFile("mp3_stations/Junk/a empty.mp3", "");
             game.WriteFile("mp3_stations/Junk/b junk.mp3", id3::FakeAudio(5000));
             game.WriteFile("mp3_stations/Junk/c tag only.mp3", id3::Tag(3, ""));
             WriteTrack(game, "mp3_stations/Junk/d good.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         [] { EXPECT_EQ(TrackTitle(0, 0), "d good.mp3"); }},
        {"a folder named x.mp3",
         [](const TempDir& game) {
             WriteTrack(game, "mp3_stations/Station/x.mp3/inside.mp3");
             WriteTrack(game, "mp3_stations/Station/y.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         [] { EXPECT_EQ(TrackTitle(0, 0), "y.mp3"); }},
        {"names with invalid UTF-8 bytes and a backslash",
         [](const TempDir& game) {
             WriteTrack(game, "mp3_stations/Bad\xFF\xFE/\xC3\x28 \xFF.mp3");
             // Windows has no such names; the plug-in's path splits at the
             // backslash and names no file, so the track is left out.
             WriteTrack(game, "mp3_stations/Bad\xFF\xFE/a\\b.mp3");
             WriteTrack(game, "mp3_stations/X\\Y/c.mp3");
         },
         2,
         {1, 0},
         DefaultNextTrack,
         [] {
             EXPECT_STREQ(Player.stations[0].name, "Bad\xFF\xFE");
             EXPECT_EQ(TrackTitle(0, 0), "\xC3\x28 \xFF.mp3");
             EXPECT_STREQ(Player.stations[1].name, "X\\Y");
         }},
        {"paths of 250 to 300 characters",
         [](const TempDir& game) {
             // The plug-in's path of a track: game folder, "mp3_stations",
             // "\", station, "\", file name.
             const std::string station(100, 's');
             const size_t base = game.str().size() + 1 + std::string("mp3_stations").size() + 1 +
                                 station.size() + 1;
             for (size_t length : {250, 259, 260, 300})
                 WriteTrack(game, "mp3_stations/" + station + "/" +
                                      NameOfLength(length - base, std::to_string(length) + ".mp3"));
             // A station whose own path is already past 260 characters.
             WriteTrack(game, "mp3_stations/" + std::string(250, 't') + "/a.mp3");
         },
         2,
         {4, 1},
         DefaultNextTrack,
         [] {
             // The paths that fit the record's 260 bytes with their end mark
             // as they are; the others, and the long station's folder,
             // through their short names.
             const std::vector<const TrackRecord*> tracks = WalkStation(Player.stations[0]);
             ASSERT_EQ(tracks.size(), 4u);
             EXPECT_EQ(std::strlen(tracks[0]->path), 250u);
             EXPECT_EQ(std::strlen(tracks[1]->path), 259u);
             for (const TrackRecord* track : {tracks[2], tracks[3]}) {
                 EXPECT_LT(std::strlen(track->path), 260u);
                 EXPECT_NE(std::string(track->path).find("~"), std::string::npos) << track->path;
             }
             EXPECT_NE(std::string(Player.stations[1].path).find("\\TTTTTT~1"), std::string::npos);
         }},
        // Enough files for the folder's name list to grow five times over
        // and for a count kept in a byte to wrap; how the time grows with
        // thousands of tracks is measured by the benchmarks.
        {"300 files in one station",
         [](const TempDir& game) { LinkTracks(game, "mp3_stations/Many", 300); },
         1,
         {300},
         DefaultNextTrack,
         [] { EXPECT_EQ(TrackTitle(0, 299), "t00299.mp3"); }},
        {"13 station folders",
         [](const TempDir& game) {
             for (int i = 1; i <= 13; ++i) {
                 char name[16];
                 std::snprintf(name, sizeof name, "S%02d", i);
                 LinkTracks(game, std::string("mp3_stations/") + name, 1, i);
             }
         },
         10,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         DefaultNextTrack,
         [] {
             EXPECT_STREQ(Player.stations[0].name, "S01");
             EXPECT_STREQ(Player.stations[9].name, "S10");
             EXPECT_EQ(RadioOffIndex(), 19);
         }},
        {"a pipe and a socket named .mp3",
         [](const TempDir& game) {
             WriteTrack(game, "mp3_stations/Odd/good.mp3");
             const fs::path folder = game.path() / "mp3_stations" / "Odd";
             ASSERT_EQ(::mkfifo((folder / "pipe.mp3").c_str(), 0600), 0);
             MakeSocket(folder / "socket.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         [] { EXPECT_EQ(TrackTitle(0, 0), "good.mp3"); }},
        {"pipes where the settings, the device art and a radio file belong",
         [](const TempDir& game) {
             WriteTrack(game, "mp3_stations/Music/a.mp3");
             for (const char* place : {"scripts", "models", "AUDIO"}) game.MakeDir(place);
             for (const char* file :
                  {"scripts/jukelo.ini", "models/jukelo_iii.txd", "AUDIO/CHAT.wav"})
                 ASSERT_EQ(::mkfifo((game.path() / file).c_str(), 0600), 0) << file;
         },
         1,
         {1},
         DefaultNextTrack,
         {}},
        {"a symlink loop",
         [](const TempDir& game) {
             const fs::path root = game.MakeDir("mp3_stations");
             fs::create_directory_symlink(".", root / "Cycle");
             fs::create_symlink("Loop", root / "Loop");
             WriteTrack(game, "mp3_stations/Real/a.mp3");
             fs::create_directory_symlink("..", root / "Real" / "Back");
             fs::create_symlink("self.mp3", root / "Real" / "self.mp3");
         },
         2,
         {0, 1},
         DefaultNextTrack,
         [] {
             EXPECT_STREQ(Player.stations[0].name, "Cycle");
             EXPECT_STREQ(Player.stations[1].name, "Real");
         }},
        {"mp3_stations is a plain file",
         [](const TempDir& game) { game.WriteFile("mp3_stations", "not a folder"); },
         0,
         {},
         DefaultNextTrack,
         [] { EXPECT_EQ(RadioOffIndex(), 9); }},
        {"scripts is a plain file",
         [](const TempDir& game) {
             game.WriteFile("scripts", "[KEYBINDS]\r\nNEXT_TRACK=39\r\n");
             WriteTrack(game, "mp3_stations/Music/a.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         {}},
        {"jukelo.ini is a folder",
         [](const TempDir& game) {
             game.MakeDir("scripts/jukelo.ini");
             WriteTrack(game, "mp3_stations/Music/a.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         {}},
        {"a read-only INI",
         [](const TempDir& game) {
             const fs::path ini =
                 game.WriteFile("scripts/jukelo.ini", "; mine\r\n[KEYBINDS]\r\nNEXT_TRACK=39\r\n");
             fs::permissions(
                 ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             WriteTrack(game, "mp3_stations/Music/a.mp3");
         },
         1,
         {1},
         39,
         {}},
        {"an INI of 1 MB on one line",
         [](const TempDir& game) {
             game.WriteFile("scripts/jukelo.ini",
                            "[KEYBINDS]NEXT_TRACK=39" + std::string(1 << 20, 'x'));
             WriteTrack(game, "mp3_stations/Music/a.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         {}},
        {"binary junk as the INI",
         [](const TempDir& game) {
             std::string junk(8192, '\0');
             uint32_t state = 12345;
             for (char& c : junk) {
                 state = state * 1103515245u + 12345u;
                 c = char(state >> 24);
             }
             game.WriteFile("scripts/jukelo.ini", junk);
             WriteTrack(game, "mp3_stations/Music/a.mp3");
         },
         1,
         {1},
         DefaultNextTrack,
         {}},
    };
    return cases;
}

void Press(int32_t key) {
    SimSetKey(key, true);
    SimRunFrame(33);
    SimSetKey(key, false);
    SimRunFrame(33);
}

// Station 0, next track, the list opened, moved both ways and chosen, the
// list again and a step to the next station, a reload; frames in between.
void ShortRun() {
    Press(Digit1);
    SimRunFrames(10, 33);
    Press(PageDown);
    Press(KeyL);
    Press(KeyDown);
    Press(KeyUp);
    Press(KeyUp);
    Press(KeyEnter);
    SimRunFrames(10, 33);
    Press(KeyL);
    Press(KeyRight);
    Press(KeyL);
    Press(LeftCtrl);
    SimRunFrames(20, 33);
}

constexpr const char* ProgramKeys =
    "5:1,20:PageDown,30:L,35:Down,40:Up,45:Up,50:Enter,60:L,"
    "65:Right,70:L,75:LCtrl";

class HostileGameFolders : public PluginTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileGameFolders, StartScanAndPlayWithoutHarm) {
    const HostileCase& c = GetParam();
    c.layOut(game);
    const fs::path scripts = game.path() / "scripts";
    const fs::path ini = scripts / "jukelo.ini";
    const std::string scriptsBefore = fs::is_directory(scripts) ? "" : Snapshot(scripts);
    const std::string iniBefore = Snapshot(ini);

    // In this process: the start-up, then a short run. Every setting ends at
    // its default but what the settings file gives.
    SettingsRecord expected = Settings;
    expected.NEXT_TRACK = c.nextTrackKey;
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, c.folderCount);
    for (size_t i = 0; i < c.trackCounts.size() && int32_t(i) < Player.folderCount; ++i) {
        SCOPED_TRACE("station " + std::to_string(i));
        EXPECT_EQ(WalkStation(Player.stations[i]).size(), size_t(c.trackCounts[i]));
    }
    EXPECT_EQ(std::memcmp(&Settings, &expected, sizeof expected), 0)
        << "next track key " << Settings.NEXT_TRACK;
    if (c.moreChecks) c.moreChecks();
    ShortRun();
    for (int32_t i = 0; i < Player.folderCount; ++i) WalkStation(Player.stations[i]);
    SimShutdownGraphics();
    ResetPluginToLoaded();

    // The programs, which must end in time and well.
    const SimRun scan = RunSim(ProgramTimeLimit, "scan " + game.str());
    EXPECT_EQ(scan.status, 0) << scan.output.substr(0, 2000);
    const SimRun run =
        RunSim(ProgramTimeLimit,
               "--game-dir " + game.str() + " --headless --frames 90 --keys " + ProgramKeys);
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);

    // Compared whole, not shown: a megabyte of difference helps nobody.
    if (iniBefore != "missing") {
        EXPECT_TRUE(Snapshot(ini) == iniBefore) << "the settings file changed";
    }
    if (!scriptsBefore.empty()) {
        EXPECT_TRUE(Snapshot(scripts) == scriptsBefore) << "the file named scripts changed";
    }
}

// "a pipe and a socket named .mp3" as APipeAndASocketNamedMp3: the words of a
// case's description joined, each starting with a capital.
std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            wordStart = wordStart || *c == ' ' || *c == '-' || *c == '.';
            continue;
        }
        name += wordStart ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileGameFolders, ::testing::ValuesIn(HostileCases()),
                         CaseName);

}  // namespace
