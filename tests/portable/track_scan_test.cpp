/*
 * Builds station folders of small MP3 files, scans them and checks which files become tracks, in
 * what order and with what texts. AddFile writes a file and can also register it as a stream with
 * the simulated sound library; ScanOnly then binds the stream functions, discovers the stations
 * and scans the single one. Tests that take away a module or a function must do so before that
 * binding, while tests that refuse memory discover first and set up the refusal just before the
 * scan. The results are read from the shared player state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/sim/sim_sound.h"
#include "core/player_state.h"
#include "core/stream_api.h"
#include "library/station_discovery.h"
#include "library/track_scan.h"
#include "tests/support/id3_builder.h"
#include "tests/support/library_fixture.h"
#include "tests/support/mp3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

// Station folders of small files: a file is a track when its frames say so,
// and the sound library's catalog plays it.
class TrackScan : public PluginTest {
protected:
    // Writes a file into a station folder and, when lengthMs is given, makes
    // it a stream of that length in the sound library.
    void AddFile(const std::string& station, const std::string& name, const std::string& bytes,
                 int32_t lengthMs = -1) {
        const auto path = game.WriteFile("mp3_stations/" + station + "/" + name, bytes);
        // Without a length the file exists on disk only, and the sound library does not know it.
        if (lengthMs >= 0) SimCatalogAddStream(path.string(), lengthMs);
    }

    void Discover() {
        // Discovery and scan work with the functions bound here, so the binding comes first.
        BindStreamApi();
        DiscoverStations();
    }

    // Discovers the stations and scans the only one.
    const FolderStation& ScanOnly() {
        Discover();
        EXPECT_EQ(Player.folderCount, 1);
        ScanStation(0);
        // A reference to the slot itself, so a later scan or release shows through it.
        return Player.stations[0];
    }

    std::vector<std::string> Enumerated(const FolderStation& station) const {
        // Asks for the listing again to learn the order the file system gives, which the tests
        // can't fix in advance.
        NameList list = ListFilesWithExtension(station.path, ".mp3");
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.count; ++i) names.push_back(list.names[i].text);
        // The names were copied into strings above, so the list can go.
        FreeNameList(list);
        return names;
    }

    // Frames a reader takes for a track of `lengthMs`, and bytes it does not.
    static std::string Audio(int32_t lengthMs = 1000) { return mp3::TrackOfLength(lengthMs); }
    static std::string NoAudio() { return id3::FakeAudio(200); }
};

TEST_F(TrackScan, OnlyMp3FilesOfAnyLetterCaseInEnumerationOrder) {
    AddFile("Rock", "b.MP3", Audio(), 2000);
    AddFile("Rock", "a.mp3", Audio(), 1000);
    AddFile("Rock", "c.txt", Audio(), 3000);
    // The folder's own name ends in .mp3 but must not be listed, nor the file inside it.
    AddFile("Rock", "x.mp3/inner.mp3", Audio(), 4000);  // a folder named x.mp3
    const FolderStation& station = ScanOnly();

    std::vector<std::string> expected = Enumerated(station);
    // The sorted copy checks which files were found; the unsorted list then checks that the scan
    // kept their order.
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a.mp3", "b.MP3"}));
    EXPECT_EQ(TrackFileNames(station), expected);
    EXPECT_EQ(station.trackCount, 2);
}

TEST_F(TrackScan, RecordHoldsPathLengthAndFileNameAsTitleWithoutTags) {
    AddFile("Rock", "song.mp3", Audio(123456), 123456);
    const FolderStation& station = ScanOnly();
    ASSERT_EQ(station.trackCount, 1);
    const TrackRecord& track = *station.firstTrack;
    // The path is the station's path and the file name, joined by a backslash.
    EXPECT_EQ(std::string(track.path), std::string(station.path) + "\\song.mp3");
    EXPECT_EQ(track.lengthMs, 123456);
    EXPECT_STREQ(track.title, "song.mp3");
    EXPECT_EQ(track.artist, nullptr);
    EXPECT_EQ(track.album, nullptr);
    EXPECT_EQ(track.reserved1, 0);
    EXPECT_EQ(track.reserved2, nullptr);
    EXPECT_EQ(track.reserved3, 0);
    // The only record is both first and last, so neither link points anywhere.
    EXPECT_EQ(track.next, nullptr);
    EXPECT_EQ(track.prev, nullptr);
}

TEST_F(TrackScan, RejectedFilesTakeNoPlace) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    // Being playable is not enough: the file's own frames decide.
    AddFile("Rock", "2.mp3", NoAudio(), 1000);  // no frames, though the library would play it
    AddFile("Rock", "3.mp3", Audio(), 1000);
    AddFile("Rock", "4.mp3", "");
    AddFile("Rock", "5.mp3", Audio(), 1000);
    const FolderStation& station = ScanOnly();
    EXPECT_EQ(TrackFileNames(station), (std::vector<std::string>{"1.mp3", "3.mp3", "5.mp3"}));
    EXPECT_EQ(station.trackCount, 3);
    // Whatever the scan opened must be closed again, for rejected files too.
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

struct TagCase {
    const char* name;
    std::string file;
    const char* title;
    const char* artist;
    const char* album;
};

void PrintTo(const TagCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TagCase> TagCases() {
    // An empty argument leaves the whole frame out, so the tag lacks that field instead of holding
    // an empty one.
    const auto v2 = [](const std::string& title, const std::string& artist,
                       const std::string& album) {
        std::string frames;
        if (!title.empty()) frames += id3::Frame(3, "TIT2", id3::Text(0, title));
        if (!artist.empty()) frames += id3::Frame(3, "TPE1", id3::Text(0, artist));
        if (!album.empty()) frames += id3::Frame(3, "TALB", id3::Text(0, album));
        return id3::Tag(3, frames);
    };
    const std::string audio = mp3::TrackOfLength(1000);
    // Each field is filled on its own: ID3v2 wins, ID3v1 fills what it lacks, and only a title
    // falls back to the file name. With a blank ID3v1 tag, artist and album are expected empty;
    // with no tag at all, they are null.
    return {
        {"Id3v2Only", v2("T2", "P2", "A2") + audio, "T2", "P2", "A2"},
        {"Id3v2TitleWithId3v1ArtistAndAlbum", v2("T2", "", "") + audio + id3::V1("T1", "P1", "A1"),
         "T2", "P1", "A1"},
        {"Id3v2CompleteIgnoresId3v1", v2("T2", "P2", "A2") + audio + id3::V1("T1", "P1", "A1"),
         "T2", "P2", "A2"},
        {"Id3v1Only", audio + id3::V1("T1", "P1", "A1"), "T1", "P1", "A1"},
        {"BlankId3v1TitleGivesFileName", audio + id3::V1("", "", "", ' '), "tagged.mp3", "", ""},
        {"NoTags", audio, "tagged.mp3", nullptr, nullptr},
    };
}

// TrackScan is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TrackScanTags : public TrackScan, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TrackScanTags, FillsTitleArtistAlbum) {
    // The name has to stay "tagged.mp3", which the cases without a usable title expect as the
    // title.
    AddFile("Rock", "tagged.mp3", GetParam().file, 1000);
    const FolderStation& station = ScanOnly();
    ASSERT_EQ(station.trackCount, 1);
    const TrackRecord& track = *station.firstTrack;
    EXPECT_EQ(TextOf(track.title), TextOf(GetParam().title));
    EXPECT_EQ(TextOf(track.artist), TextOf(GetParam().artist));
    EXPECT_EQ(TextOf(track.album), TextOf(GetParam().album));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TrackScanTags, ::testing::ValuesIn(TagCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackScan, FolderWithoutTracksStaysAnEmptyStation) {
    game.MakeDir("mp3_stations/Empty/nested");
    // The scan does not go down into subfolders, so this track is not found.
    AddFile("Empty", "nested/deep.mp3", Audio(), 1000);
    AddFile("Empty", "notes.txt", Audio(), 1000);
    const FolderStation& station = ScanOnly();
    EXPECT_EQ(station.firstTrack, nullptr);
    EXPECT_EQ(station.trackCount, 0);
}

TEST_F(TrackScan, StationsAreScannedIndependently) {
    AddFile("A", "1.mp3", Audio(), 1000);
    AddFile("B", "1.mp3", Audio(), 1000);
    AddFile("B", "2.mp3", Audio(), 1000);
    Discover();
    ASSERT_EQ(Player.folderCount, 2);
    ScanStation(0);
    ScanStation(1);
    // The order in which folders are discovered is not assumed: the slot of A is looked up, and B
    // has the other of the two.
    const int32_t a = std::string(Player.stations[0].name) == "A" ? 0 : 1;
    EXPECT_EQ(Player.stations[a].trackCount, 1);
    EXPECT_EQ(Player.stations[1 - a].trackCount, 2);
    WalkStation(Player.stations[0]);
    WalkStation(Player.stations[1]);
}

TEST_F(TrackScan, IndexOutsideTheFolderStationsDoesNothing) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    Discover();
    ScanStation(-1);
    // With one folder station, 1 is the first index past the end. Slot 0 is never scanned here, so
    // its count has to stay 0.
    ScanStation(1);
    ScanStation(10);
    EXPECT_EQ(Player.stations[0].trackCount, 0);
    EXPECT_EQ(Player.stations[1].firstTrack, nullptr);
}

TEST_F(TrackScan, SecondScanReplacesTheList) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    AddFile("Rock", "2.mp3", Audio(), 1000);
    const FolderStation& station = ScanOnly();
    ScanStation(0);
    // The same two names again, not four: the second scan does not append to the first.
    EXPECT_EQ(TrackFileNames(station), (std::vector<std::string>{"1.mp3", "2.mp3"}));
}

struct MissingFunctionCase {
    const char* name;
    int missing;  // index in StreamApiExportNames
    int32_t tracks;
};

void PrintTo(const MissingFunctionCase& c, std::ostream* out) {
    *out << c.name;
}

class TrackScanWithoutFunction : public TrackScan,
                                 public ::testing::WithParamInterface<MissingFunctionCase> {};

TEST_P(TrackScanWithoutFunction, ListsWhatItCanTest) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    AddFile("Rock", "2.mp3", Audio(), 1000);
    // Has to come before ScanOnly, which binds the functions. Without open or close nothing is
    // listed, while a missing position function costs no track.
    SimRemoveExport("mss32.dll", StreamApiExportNames[GetParam().missing]);
    const FolderStation& station = ScanOnly();
    EXPECT_EQ(station.trackCount, GetParam().tracks);
    WalkStation(station);
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, TrackScanWithoutFunction,
    ::testing::Values(MissingFunctionCase{"OpenStream", 3, 0},
                      MissingFunctionCase{"CloseStream", 0, 0},
                      // The length comes from the frames: the tracks are listed.
                      MissingFunctionCase{"StreamPosition", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackScan, WithoutTheSoundLibraryNothingIsListed) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    SimRemoveModule("mss32.dll");
    const FolderStation& station = ScanOnly();
    EXPECT_EQ(station.trackCount, 0);
    EXPECT_EQ(station.firstTrack, nullptr);
}

TEST_F(TrackScan, RecordTheHeapRefusesSkipsThatFile) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    AddFile("Rock", "2.mp3", Audio(), 1000);
    AddFile("Rock", "3.mp3", Audio(), 1000);
    Discover();
    // The watch starts after discovery, so that only allocations of the scan count.
    AllocationWatch watch;
    // Refuses the second record, the one for 2.mp3. The scan has to go on, so 3.mp3 follows 1.mp3
    // in the list.
    watch.RefuseSize(sizeof(TrackRecord), 2);
    ScanStation(0);
    EXPECT_EQ(TrackFileNames(Player.stations[0]), (std::vector<std::string>{"1.mp3", "3.mp3"}));
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

TEST_F(TrackScan, FileNameTitleTheHeapRefusesSkipsThatFile) {
    AddFile("Rock", "1.mp3", Audio(), 1000);
    AddFile("Rock", "long-name.mp3", Audio(), 1000);
    Discover();
    AllocationWatch watch;
    // The file has no tags, so its name is copied as the title: 13 characters and the terminator,
    // 14 bytes. The title "1.mp3" needs only 6 and gets through.
    watch.RefuseSize(sizeof("long-name.mp3"), 0);
    ScanStation(0);
    EXPECT_EQ(TrackFileNames(Player.stations[0]), (std::vector<std::string>{"1.mp3"}));
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

// The records go; names and paths stay for the host's next build.
TEST_F(TrackScan, ReleaseLeavesNoSlotPointingAtFreedMemory) {
    // The tracks take their texts from an ID3v2 tag, an ID3v1 tag and the bare file name, so the
    // release meets records filled in different ways.
    AddFile("A", "1.mp3", id3::Tag(3, id3::Frame(3, "TPE1", id3::Text(0, "P"))) + Audio(), 1000);
    AddFile("A", "2.mp3", Audio() + id3::V1("T", "P", "A"), 1000);
    AddFile("B", "1.mp3", Audio(), 1000);
    game.MakeDir("mp3_stations/C");
    Discover();
    for (int32_t i = 0; i < Player.folderCount; ++i) ScanStation(i);

    ReleaseFolderStations();

    EXPECT_EQ(Player.folderCount, 3);
    // Goes through every slot, not just the three in use: the unused ones must hold no name or
    // path.
    for (int32_t i = 0; i < MaxFolderStations; ++i) {
        const FolderStation& slot = Player.stations[i];
        EXPECT_EQ(slot.name != nullptr, i < 3);
        EXPECT_EQ(slot.path != nullptr, i < 3);
        EXPECT_EQ(slot.firstTrack, nullptr);
        EXPECT_EQ(slot.trackCount, 0);
    }
    ReleaseFolderStations();  // nothing left to free twice
    EXPECT_STREQ(Player.stations[1].name, "B");
}

}  // namespace
