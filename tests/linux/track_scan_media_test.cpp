#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/posix/posix_short_names.h"
#include "backends/sim/sim_sound.h"
#include "core/player_state.h"
#include "core/stream_api.h"
#include "library/station_discovery.h"
#include "library/track_scan.h"
#include "tests/linux/audio_fixture.h"
#include "tests/support/id3_builder.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

// Station folders of real MP3 files, streamed by the decoder.
class MediaScan : public PluginTest {
protected:
    const FolderStation& ScanOnly() {
        BindStreamApi();
        DiscoverStations();
        EXPECT_EQ(Player.folderCount, 1);
        ScanStation(0);
        return Player.stations[0];
    }
};

TEST_F(MediaScan, RealFilesGiveTagsAndDecodedLengths) {
    const std::string v2 =
        id3::Tag(4, id3::Frame(4, "TIT2", id3::Text(3, "Caf\xC3\xA9")) +
                        id3::Frame(4, "TPE1", id3::Text(1, id3::Utf16Le(u"Band"))));
    game.WriteFile("mp3_stations/Rock/1 tagged.mp3", Mp3File(v2, id3::V1("", "", "Record", ' ')));
    game.WriteFile("mp3_stations/Rock/2 plain.mp3", Mp3File());
    game.WriteFile("mp3_stations/Rock/3 fake.mp3", id3::Tag(3, "") + id3::FakeAudio(2000));
    // A wave by another name: the sound library may play it, but it is no
    // MP3, and the check and the log count it as none.
    game.WriteFile("mp3_stations/Rock/4 wave.mp3", ToneWav());

    const FolderStation& station = ScanOnly();
    const std::vector<const TrackRecord*> tracks = WalkStation(station);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_STREQ(tracks[0]->title, "Caf\xE9");
    EXPECT_STREQ(tracks[0]->artist, "Band");
    EXPECT_STREQ(tracks[0]->album, "Record");
    EXPECT_EQ(tracks[0]->lengthMs, ToneMp3Ms);
    EXPECT_STREQ(tracks[1]->title, "2 plain.mp3");
    EXPECT_EQ(tracks[1]->lengthMs, ToneMp3Ms);
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

// A game folder copied from Windows may spell its folders differently from
// what the plug-in asks for; the station folder is found all the same.
TEST_F(MediaScan, StationsFolderSpelledInAnotherCase) {
    game.WriteFile("MP3_Stations/Jazz/Track.MP3", Mp3File());
    const FolderStation& station = ScanOnly();
    EXPECT_STREQ(station.name, "Jazz");
    EXPECT_EQ(TrackFileNames(station), std::vector<std::string>{"Track.MP3"});
}

// A full path needs its NUL too: 259 characters fit the record, 260 do not.
// A file whose path does not fit plays through its short name where the disk
// keeps one, and is skipped where it keeps none.
TEST_F(MediaScan, PathOfTwoHundredAndSixtyCharactersGoesByItsShortName) {
    game.MakeDir("mp3_stations/S");
    BindStreamApi();
    DiscoverStations();
    ASSERT_EQ(Player.folderCount, 1);
    const size_t folder = std::strlen(Player.stations[0].path) + 1;  // with the backslash
    const size_t room = 259 - folder;  // name length of a 259-character path
    // A file name holds at most 255 bytes here.
    ASSERT_TRUE(room > 8 && room < 255) << "temporary folder of an unusable depth";
    const std::string fits = std::string(room - 4, 'f') + ".mp3";
    const std::string tooLong = std::string(room - 3, 't') + ".mp3";
    game.WriteFile("mp3_stations/S/" + fits, Mp3File());
    game.WriteFile("mp3_stations/S/" + tooLong, Mp3File());
    game.WriteFile("mp3_stations/S/short.mp3", Mp3File());
    for (const bool shortNames : {true, false}) {
        SCOPED_TRACE(shortNames ? "short names" : "no short names");
        SetShortNamesMade(shortNames);
        ScanStation(0);
        const std::vector<const TrackRecord*> tracks = WalkStation(Player.stations[0]);
        std::vector<std::string> names;
        for (const TrackRecord* t : tracks) names.push_back(t->title);
        const std::vector<std::string> expected =
            shortNames ? std::vector<std::string>{fits, "short.mp3", tooLong}
                       : std::vector<std::string>{fits, "short.mp3"};
        EXPECT_EQ(names, expected);
        ASSERT_EQ(tracks.size(), expected.size());
        EXPECT_EQ(std::strlen(tracks[0]->path), 259u);
        if (shortNames) {
            EXPECT_TRUE(std::string(tracks[2]->path).ends_with("\\TTTTTT~1.MP3"));
        }
    }
    SetShortNamesMade(true);
}

// A decoder skips the claimed tag and finds no audio after it, and so does
// the scan: the file is no track, and nothing near the claim is allocated.
TEST_F(MediaScan, HugeTagClaimAllocatesNothingNearTheClaim) {
    const std::string v2 =
        id3::TagWithDeclaredSize(3, 0x0FFFFFFF, id3::Frame(3, "TIT2", id3::Text(0, "Claim")));
    game.WriteFile("mp3_stations/S/claim.mp3", Mp3File(v2));
    AllocationWatch watch;
    const FolderStation& station = ScanOnly();
    EXPECT_LT(watch.LargestRequest(), 64u * 1024u);
    EXPECT_EQ(station.trackCount, 0);
}

// Start-up alone scans every station, not only the one the host is shown.
TEST_F(MediaScan, StartUpGivesEveryStationItsList) {
    for (int i = 0; i < 10; ++i)
        game.WriteFile("mp3_stations/S" + std::to_string(i) + "/t.mp3", Mp3File());
    SimStartGraphics();
    ASSERT_EQ(Player.folderCount, 10);
    EXPECT_EQ(Player.currentStation, 19);
    for (int32_t i = 0; i < Player.folderCount; ++i) {
        SCOPED_TRACE("station " + std::to_string(i));
        EXPECT_EQ(TrackFileNames(Player.stations[i]), std::vector<std::string>{"t.mp3"});
    }
}

}  // namespace
