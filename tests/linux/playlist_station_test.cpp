// Playlist stations: an .m3u8 file in mp3_stations plays the files it names,
// wherever they lie, in the playlist's order; entries that name no playable
// file are passed over. Names in letters the code page lacks play through
// their short names where the disk makes them, and are passed over where it
// does not. Real MP3 files, opened by the decoder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/linux/audio_fixture.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

const std::string Japanese = "\u65E5\u672C";                          // a folder
const std::string JapaneseTrack = "\u66F2.mp3";                       // a track without tags
const std::string Cyrillic = "\u041C\u0443\u0437\u044B\u043A\u0430";  // a folder
const std::string CyrillicTrack = "\u043F\u0435\u0441\u043D\u044F.mp3";

std::vector<std::string> Titles(const FolderStation& station) {
    std::vector<std::string> titles;
    for (const TrackRecord* record = station.firstTrack; record != nullptr; record = record->next)
        titles.push_back(record->title);
    return titles;
}

bool ReachesAFile(const char* path) {
    for (const char* at = path; *at != '\0'; ++at)
        if (static_cast<unsigned char>(*at) >= 0x80)
            return false;  // no 8-bit form of a foreign name
    return PlatformFileAttributes(path) != InvalidFileAttributes;
}

class PlaylistStation : public PluginTest {
protected:
    // Station folder A, music outside mp3_stations in foreign-named folders,
    // and the playlist Mix.m3u8 that names them with every kind of path.
    void LayOut() {
        game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
        game.WriteFile("mp3_stations/A/a2.mp3", Mp3File());
        game.WriteFile("elsewhere/" + Japanese + "/" + JapaneseTrack, Mp3File());
        game.WriteFile("elsewhere/" + Cyrillic + "/" + CyrillicTrack, TitledMp3("Song"));
        game.WriteFile("mp3_stations/Mix.m3u8",
                       "\xEF\xBB\xBF#EXTM3U\r\n"
                       "#EXTINF:1,Artist - Two\r\n"
                       "A/a2.mp3\r\n"
                       "../elsewhere/" +
                           Japanese + "/" + JapaneseTrack +
                           "\r\n"
                           "http://radio.example/live.mp3\r\n"
                           "A/gone.mp3\r\n"
                           "notes.txt\r\n" +
                           game.str() + "/elsewhere/" + Cyrillic + "/" + CyrillicTrack + "\n" +
                           "A\\a1.mp3\n");
    }

    void TearDown() override {
        SimShutdownGraphics();
        PluginTest::TearDown();
    }
};

TEST_F(PlaylistStation, PlaysItsEntriesInOrderThroughShortNamesWhereNeeded) {
    LayOut();
    StartGame(true);
    ASSERT_EQ(Player.folderCount, 2);
    const FolderStation& mix = Player.stations[1];  // "A" lists before "Mix.m3u8"
    EXPECT_STREQ(mix.name, "Mix");
    EXPECT_TRUE(mix.playlist);
    EXPECT_FALSE(Player.stations[0].playlist);
    // The Japanese track has no tags: its name, with "?" for the letter the
    // code page lacks, is its title.
    EXPECT_EQ(Titles(mix), (std::vector<std::string>{"a2.mp3", "?.mp3", "Song", "One"}));
    for (const TrackRecord* record = mix.firstTrack; record != nullptr; record = record->next)
        EXPECT_TRUE(ReachesAFile(record->path)) << record->path;
}

TEST_F(PlaylistStation, ForeignNamesArePassedOverWhereTheDiskKeepsNoShortNames) {
    LayOut();
    StartGame(false);
    ASSERT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Titles(Player.stations[1]), (std::vector<std::string>{"a2.mp3", "One"}));
}

// UTF-16 with its mark, as Notepad saves "Unicode" (little-endian) and
// "Unicode big endian".
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// In a game folder whose name has Western letters outside ASCII, every
// relative entry plays whatever text its playlist is in: the entry's path is
// built in one text from the folder to the file's name.
TEST_F(PlaylistStation, RelativeEntriesPlayInAGameFolderNamedWithWesternLetters) {
    const std::filesystem::path folder = game.path() / "Spiele Gr\u00F6\u00DFe";
    const auto write = [&](const std::string& relative, const std::string& bytes) {
        game.WriteFile("Spiele Gr\u00F6\u00DFe/" + relative, bytes);
    };
    write("mp3_stations/A/a1.mp3", TitledMp3("One"));
    write("mp3_stations/A/Zo\u00EB.mp3", TitledMp3("Two"));
    write("elsewhere/" + Japanese + "/" + JapaneseTrack, TitledMp3("Three"));
    const std::string utf8Lines = "#EXTM3U\r\nA/a1.mp3\r\nA\\Zo\u00EB.mp3\r\n../elsewhere/" +
                                  Japanese + "/" + JapaneseTrack + "\r\n";
    const std::u16string utf16Lines =
        u"A/a1.mp3\r\nA\\Zo\u00EB.mp3\r\n..\\elsewhere\\\u65E5\u672C\\\u66F2.mp3\r\n";
    write("mp3_stations/Road Mix.m3u8", utf8Lines);
    write("mp3_stations/Western.m3u", "A/a1.mp3\r\nA\\Zo\xEB.mp3\r\n");
    write("mp3_stations/Notepad LE.m3u", Utf16(utf16Lines, false));
    write("mp3_stations/Notepad BE.m3u8", Utf16(utf16Lines, true));
    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = folder.string();
    StartHost(config);
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 5);
    const std::vector<std::string> all = {"One", "Two", "Three"};
    const struct {
        const char* name;
        std::vector<std::string> titles;
    } stations[] = {
        {"Notepad BE", all}, {"Notepad LE", all}, {"Road Mix", all}, {"Western", {"One", "Two"}}};
    for (const auto& station : stations) {
        SCOPED_TRACE(station.name);
        const FolderStation* found = nullptr;
        for (int32_t i = 0; i < Player.folderCount; ++i)
            if (std::string(Player.stations[i].name) == station.name) found = &Player.stations[i];
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(Titles(*found), station.titles);
    }
}

// The start-up log says what keeps a playlist from being read whole, with
// the playlist's name, under its station's line.
TEST_F(PlaylistStation, TheLogNamesAPlaylistThatIsNoText) {
    game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
    game.WriteFile("mp3_stations/Song.m3u8", std::string("ID3\x04\0\0\0\0\0\0", 10));
    game.MakeDir("scripts");
    StartGame(true);
    std::ifstream in(game.path() / "scripts" / "jukelo.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find("station 2 \"Song\": 0 tracks\r\n  Song.m3u8 is no text playlist: its "
                       "byte 5 is 0, which no text holds, so none of its lines is read\r\n"),
              std::string::npos)
        << log;
}

// A playlist counts toward the ten stations like a folder, in the folder's
// own order; a folder named like a playlist is a folder station.
TEST_F(PlaylistStation, StandsInTheSameEnumerationAsTheFolders) {
    for (const char* folder : {"B", "D", "F", "H", "J", "L", "N", "P", "list.m3u"})
        game.WriteFile(std::string("mp3_stations/") + folder + "/t.mp3", Mp3File());
    game.WriteFile("mp3_stations/C.m3u", "B\\t.mp3\r\n");
    game.WriteFile("mp3_stations/Z.m3u", "B\\t.mp3\r\n");  // the eleventh: never seen
    StartGame(true);
    ASSERT_EQ(Player.folderCount, MaxFolderStations);
    std::vector<std::string> names;
    for (int32_t i = 0; i < Player.folderCount; ++i) names.push_back(Player.stations[i].name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"B", "C", "D", "F", "H", "J", "L", "list.m3u", "N", "P"}));
    EXPECT_TRUE(Player.stations[1].playlist);
    EXPECT_EQ(Player.stations[1].trackCount, 1);
    EXPECT_FALSE(Player.stations[7].playlist);
}

// The watch follows a playlist station's own file: saved with one more
// entry while the game runs, the station lists it within two seconds of
// frames, and the track that plays goes on.
TEST_F(PlaylistStation, APlaylistSavedWithANewEntryIsRescannedWhileItPlays) {
    game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
    game.WriteFile("mp3_stations/A/a2.mp3", TitledMp3("Two"));
    game.MakeDir("scripts");
    game.WriteFile("mp3_stations/Mix.m3u", "A\\a1.mp3\r\n");
    ResetPluginToLoaded();
    StartHost(SimConfig{});
    // A minute long each, so the first plays on through the save.
    for (const char* track : {"a1.mp3", "a2.mp3"})
        SimCatalogAddStream((game.path() / "mp3_stations" / "A" / track).string(), 60000);
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    SelectStation(1);
    SimRunFrames(10, 33);
    ASSERT_NE(Player.stream, nullptr);
    const StreamHandle playing = Player.stream;
    EXPECT_EQ(Titles(Player.stations[1]), (std::vector<std::string>{"One"}));
    game.WriteFile("mp3_stations/Mix.m3u", "A\\a1.mp3\r\nA\\a2.mp3\r\n");
    SimRunFrames(2000 / 33, 33);
    EXPECT_EQ(Titles(Player.stations[1]), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(HostUserTrackCount(), 2);
    EXPECT_EQ(Player.stream, playing);
}

// Re-saved with two entries swapped, a playlist keeps its size to the byte;
// its later write time is what tells the watch, and the station plays in the
// new order.
TEST_F(PlaylistStation, APlaylistSavedWithTwoEntriesSwappedPlaysInItsNewOrder) {
    game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
    game.WriteFile("mp3_stations/A/a2.mp3", TitledMp3("Two"));
    game.WriteFile("mp3_stations/A/a3.mp3", TitledMp3("Three"));
    game.MakeDir("scripts");
    const std::filesystem::path list =
        game.WriteFile("mp3_stations/Mix.m3u", "A\\a1.mp3\r\nA\\a2.mp3\r\nA\\a3.mp3\r\n");
    ResetPluginToLoaded();
    StartHost(SimConfig{});
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    SelectStation(1);
    SimRunFrames(10, 33);
    ASSERT_EQ(Titles(Player.stations[1]), (std::vector<std::string>{"One", "Two", "Three"}));
    const auto savedAt = std::filesystem::last_write_time(list);
    game.WriteFile("mp3_stations/Mix.m3u", "A\\a3.mp3\r\nA\\a2.mp3\r\nA\\a1.mp3\r\n");
    std::filesystem::last_write_time(list, savedAt + std::chrono::seconds(2));
    SimRunFrames(2000 / 33, 33);
    EXPECT_EQ(Titles(Player.stations[1]), (std::vector<std::string>{"Three", "Two", "One"}));
    std::vector<std::string> hostOrder;
    for (const std::string& path : SimHostReadUserTracks(10))
        hostOrder.push_back(path.substr(path.find_last_of('\\') + 1));
    EXPECT_EQ(hostOrder, (std::vector<std::string>{"a3.mp3", "a2.mp3", "a1.mp3"}));
}

// A playlist may name one file twice. Playing the second copy when the file
// is saved anew, the station goes on at that copy, not at the first.
TEST_F(PlaylistStation, ARescanKeepsTheCopyThatPlaysOfAFileNamedTwice) {
    game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
    game.WriteFile("mp3_stations/A/a2.mp3", TitledMp3("Two"));
    game.MakeDir("scripts");
    game.WriteFile("mp3_stations/Mix.m3u", "A\\a1.mp3\r\nA\\a2.mp3\r\nA\\a1.mp3\r\n");
    ResetPluginToLoaded();
    StartHost(SimConfig{});
    for (const char* track : {"a1.mp3", "a2.mp3"})
        SimCatalogAddStream((game.path() / "mp3_stations" / "A" / track).string(), 60000);
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 2);
    SelectStation(1);
    SimRunFrames(2, 33);
    for (int step = 0; step < 2; ++step) {
        Player.trackStep = 1;
        AdvanceTrack();
        SimRunFrames(2, 33);
    }
    ASSERT_EQ(HostUserTrackIndex(), 2);
    ASSERT_NE(Player.stream, nullptr);
    const StreamHandle playing = Player.stream;
    game.WriteFile("mp3_stations/Mix.m3u", "A\\a1.mp3\r\nA\\a2.mp3\r\nA\\a1.mp3\r\nA\\a2.mp3\r\n");
    SimRunFrames(2000 / 33, 33);
    ASSERT_EQ(HostUserTrackCount(), 4);
    EXPECT_EQ(HostUserTrackIndex(), 2);
    EXPECT_EQ(Player.stream, playing);
}

}  // namespace
