/*
 * Checks how the folders below mp3_stations become the player's station slots, and which station
 * the player starts on. Most tests lay out folders in a temporary game directory, call
 * DiscoverStations directly and read the outcome from the global Player table. Others call
 * ListSubfolders alone, and the last group goes through the whole graphics start-up instead. The
 * folders have to exist before discovery or start-up runs, since the table is filled from what is
 * on disk at that moment. Where a test does not compare against the enumeration order itself, it
 * sorts the names first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/sim/sim_host.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/station_discovery.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

class StationDiscovery : public PluginTest {
protected:
    std::string Root() const { return game.str() + "/mp3_stations"; }

    void MakeStations(const std::vector<std::string>& names) const {
        for (const std::string& name : names) game.MakeDir("mp3_stations/" + name);
    }

    std::vector<std::string> Listed(const std::string& folder) const {
        // The names are copied into strings before FreeNameList gives the list back, so the result
        // does not depend on the list's memory.
        NameList list = ListSubfolders(folder.c_str());
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.count; ++i) names.push_back(list.names[i].text);
        FreeNameList(list);
        return names;
    }

    std::vector<std::string> StationNames() const {
        std::vector<std::string> names;
        // Stops at folderCount because an unused slot has a null name, from which a std::string
        // must not be built.
        for (int32_t i = 0; i < Player.folderCount; ++i) names.push_back(Player.stations[i].name);
        return names;
    }
};

TEST_F(StationDiscovery, TwelveFoldersGiveTheFirstTenInEnumerationOrder) {
    MakeStations({"Kilo", "Alpha", "Lima", "Echo", "Bravo", "India", "Charlie", "Golf", "Delta",
                  "Hotel", "Foxtrot", "Juliett"});
    // The order in which a file system lists folders is not fixed, so the expected order is taken
    // from ListSubfolders rather than written out. Nothing changes on disk between this listing
    // and the discovery.
    const std::vector<std::string> listed = Listed(Root());
    ASSERT_EQ(listed.size(), 12u);

    DiscoverStations();

    ASSERT_EQ(Player.folderCount, 10);
    // Of the 12 names listed, the first 10 must fill slots 0 to 9 in the same order; the last two
    // get no slot.
    EXPECT_EQ(StationNames(), std::vector<std::string>(listed.begin(), listed.begin() + 10));
    // The station path is built from what GamePath gives, one backslash, the name.
    const std::string root = std::string(GamePath("mp3_stations"));
    for (int i = 0; i < 10; ++i) {
        const FolderStation& slot = Player.stations[i];
        EXPECT_EQ(std::string(slot.path), root + "\\" + listed[size_t(i)]);
        EXPECT_FALSE(slot.shuffle);
        EXPECT_EQ(slot.panelShowFrames, 200);
        EXPECT_EQ(slot.firstTrack, nullptr);
        EXPECT_EQ(slot.savedTrackIndex, 0);
        EXPECT_EQ(slot.trackCount, 0);
        EXPECT_EQ(slot.savedPositionMs, 0);
    }
}

TEST_F(StationDiscovery, ExactlyTenFoldersAllBecomeStations) {
    MakeStations({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    DiscoverStations();
    EXPECT_EQ(Player.folderCount, 10);
}

TEST_F(StationDiscovery, DotFoldersAreStationsAndLooseFilesAreIgnored) {
    MakeStations({".music", "Rock"});
    game.WriteFile("mp3_stations/loose.mp3", "x");
    game.WriteFile("mp3_stations/readme.txt", "x");
    DiscoverStations();
    std::vector<std::string> names = StationNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".music", "Rock"}));
}

TEST_F(StationDiscovery, NameKeepsItsLetterCase) {
    MakeStations({"MiXeD Case FM"});
    DiscoverStations();
    ASSERT_EQ(Player.folderCount, 1);
    EXPECT_STREQ(Player.stations[0].name, "MiXeD Case FM");
}

// Game folders in which discovery finds nothing: no station, every slot empty.
struct NoStationsCase {
    const char* name;
    void (*layOut)(const TempDir& game);
};

// GoogleTest calls this to show the parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const NoStationsCase& c, std::ostream* out) { *out << c.name; }

class NoStations : public StationDiscovery, public ::testing::WithParamInterface<NoStationsCase> {};

TEST_P(NoStations, DiscoveryFillsNoSlot) {
    GetParam().layOut(game);
    DiscoverStations();
    EXPECT_EQ(Player.folderCount, 0);
    // Goes over the whole array and not just the first folderCount slots, so a slot filled without
    // being counted is caught as well.
    for (const FolderStation& slot : Player.stations) {
        EXPECT_EQ(slot.name, nullptr);
        EXPECT_EQ(slot.path, nullptr);
    }
}

// The case name becomes part of the test name, so it has to be made of letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Folders, NoStations,
    ::testing::Values(NoStationsCase{"MissingStationsFolder", [](const TempDir&) {}},
                      NoStationsCase{"EmptyStationsFolder",
                                     [](const TempDir& game) { game.MakeDir("mp3_stations"); }},
                      NoStationsCase{"UnknownGameFolder",
                                     [](const TempDir& game) {
                                         // The station folder does exist here, so an empty result
                                         // can only come from the cleared game folder.
                                         game.MakeDir("mp3_stations/Rock");
                                         // GamePath answers from the 8-bit form.
                                         Sim().gameDir.clear();
                                         Sim().gameDirAnsi.clear();
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationDiscovery, FolderWhoseNameTheHeapRefusesIsLeftOut) {
    MakeStations({"Rock", "Unaffordable", "Jazz"});
    AllocationWatch watch;
    // The refused size is 13 bytes, 12 letters and the closing zero, which is what a copy of this
    // name takes. "Rock" and "Jazz" need 5 bytes each and are not hit, so the test shows that one
    // failed copy drops that folder alone and the scan goes on.
    watch.RefuseSize(sizeof("Unaffordable"), 0);
    DiscoverStations();
    std::vector<std::string> names = StationNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Jazz", "Rock"}));
}

TEST_F(StationDiscovery, ListSubfoldersOfAMissingFolderIsEmpty) {
    EXPECT_TRUE(Listed(game.str() + "/nowhere").empty());
}

TEST_F(StationDiscovery, ListSubfoldersSkipsOnlyDotAndDotDot) {
    // The leading dot catches a filter that looks at the first character only, instead of
    // comparing with the whole names "." and "..".
    game.MakeDir("folder/.hidden");
    game.MakeDir("folder/sub");
    game.WriteFile("folder/file", "x");
    std::vector<std::string> names = Listed(game.str() + "/folder");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "sub"}));
}

struct StartUpCase {
    int folders;
    // The station number expected after start-up: 9 plus the stations found. One folder gives 10,
    // ten give 19, and twelve also give 19 because only ten become stations.
    int32_t radioOff;
};

void PrintTo(const StartUpCase& c, std::ostream* out) {
    *out << c.folders << " folders";
}

class StartUpStationTable : public PluginTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpStationTable, PlayerStartsOnRadioOff) {
    for (int i = 0; i < GetParam().folders; ++i)
        game.MakeDir("mp3_stations/station" + std::to_string(i));
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, std::min(GetParam().folders, 10));
    EXPECT_EQ(Player.currentStation, GetParam().radioOff);
    EXPECT_TRUE(IsRadioOff());
}

INSTANTIATE_TEST_SUITE_P(Folders, StartUpStationTable,
                         ::testing::Values(StartUpCase{0, 9}, StartUpCase{1, 10},
                                           StartUpCase{10, 19}, StartUpCase{12, 19}));

}  // namespace
