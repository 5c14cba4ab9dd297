// Station folders and track files named in letters the code page lacks
// (Japanese, Cyrillic on a Western system), and names too long for the host's
// 260 bytes: where the disk keeps short names they play through them, titled
// from their tags or, without a title tag, by the name with "?" for each
// letter the code page lacks; where it keeps none they are skipped, and the
// start-up log says why. Real MP3 files, opened by the decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "backends/posix/posix_short_names.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/track_cache.h"
#include "library/track_record.h"
#include "tests/linux/audio_fixture.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

constexpr uint32_t FrameMs = 20;

// A station's titles, sorted: the Linux disk orders a foreign name by its
// "?" form, where NTFS would order it by its letters.
std::vector<std::string> Titles(const FolderStation& station) {
    std::vector<std::string> titles;
    for (const TrackRecord* record = station.firstTrack; record != nullptr; record = record->next)
        titles.push_back(record->title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

struct Script {
    const char* name;
    std::string folder;     // a station folder
    std::string untagged;   // a track without tags in it
    std::string shownName;  // that track's name as the player reads it
    std::string shownFolder;
};

const Script Scripts[] = {
    {"Japanese", "\u65E5\u672C\u306E\u66F2", "\u6B4C.mp3", "?.mp3", "????"},
    {"Cyrillic", "\u041C\u0443\u0437\u044B\u043A\u0430", "\u043F\u0435\u0441\u043D\u044F.mp3",
     "?????.mp3", "??????"},
};

// The station of that name; the test fails at once without it.
const FolderStation& Station(const std::string& name) {
    for (int32_t i = 0; i < Player.folderCount; ++i)
        if (Player.stations[i].name && Player.stations[i].name == name) return Player.stations[i];
    ADD_FAILURE() << "no station " << name;
    static const FolderStation none;
    return none;
}

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

class ForeignNames : public PluginTest, public ::testing::WithParamInterface<Script> {
protected:
    // Station 1 "A" holds a Western track and the untagged foreign one;
    // station 2 is the foreign folder with a tagged track and the untagged one.
    void LayOut() {
        const Script& script = GetParam();
        game.MakeDir("scripts");
        game.WriteFile("mp3_stations/A/a1.mp3", TitledMp3("One"));
        game.WriteFile("mp3_stations/A/" + script.untagged, Mp3File());
        game.WriteFile("mp3_stations/" + script.folder + "/tagged.mp3", TitledMp3("Tagged"));
        game.WriteFile("mp3_stations/" + script.folder + "/" + script.untagged, Mp3File());
    }

    static void Press(int32_t key) {
        SimSetKey(key, true);
        SimRunFrame(FrameMs);
        SimSetKey(key, false);
        SimRunFrame(FrameMs);
    }

    std::string Log() const {
        std::ifstream in(game.path() / "scripts/jukelo.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void TearDown() override {
        SimShutdownGraphics();
        PluginTest::TearDown();
        SetShortNamesMade(true);
    }
};

TEST_P(ForeignNames, PlayThroughShortNamesWhereTheDiskKeepsThem) {
    const Script& script = GetParam();
    LayOut();
    StartGame(true);
    ASSERT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Titles(Station("A")), (std::vector<std::string>{script.shownName, "One"}));
    EXPECT_EQ(Titles(Station(script.shownFolder)),
              (std::vector<std::string>{script.shownName, "Tagged"}));

    // Every track plays: the host's sound library opens each by its 8-bit
    // path, and each stream opens.
    SimRecordOpenAttempts(true);
    for (const char key : {'1', '2'}) {
        Press(key);
        SimRunFrames(2 * int(ToneMp3Ms / FrameMs) + 10, FrameMs);
    }
    std::set<std::string> played;
    for (const SimOpenAttempt& attempt : SimOpenAttempts()) {
        EXPECT_TRUE(attempt.opened) << attempt.path;
        played.insert(attempt.path);
    }
    EXPECT_EQ(played.size(), 4u);
    SimRecordOpenAttempts(false);
    EXPECT_EQ(Log().find("skipped"), std::string::npos) << Log();
}

TEST_P(ForeignNames, AreSkippedWithTheirReasonWhereTheDiskKeepsNoShortNames) {
    const Script& script = GetParam();
    LayOut();
    StartGame(false);
    ASSERT_EQ(Player.folderCount, 2);
    EXPECT_EQ(Titles(Station("A")), (std::vector<std::string>{"One"}));
    // The folder stays a station, silent, so the stations after it keep
    // their numbers.
    EXPECT_EQ(Station(script.shownFolder).trackCount, 0);
    EXPECT_NE(Log().find("skipped " + script.shownName +
                         ": its name has letters outside the Western code page and its disk "
                         "keeps no short name for it"),
              std::string::npos)
        << Log();
}

// The next start takes the tracks reached by short names from the cache,
// opening none of them, and gives the same lists.
TEST_P(ForeignNames, ComeFromTheTrackCacheAtTheNextStart) {
    LayOut();
    game.SettleFiles();
    StartGame(true);
    const std::vector<std::string> first = Titles(Player.stations[0]);
    const std::vector<std::string> second = Titles(Player.stations[1]);
    ASSERT_EQ(first.size() + second.size(), 4u);
    SimShutdownGraphics();
    StartGame(true);
    EXPECT_EQ(TrackCacheStartCounts().filesScanned, 0);
    EXPECT_EQ(TrackCacheStartCounts().tracksFromCache, 4);
    EXPECT_EQ(Titles(Player.stations[0]), first);
    EXPECT_EQ(Titles(Player.stations[1]), second);
    Press('1');
    EXPECT_NE(Player.stream, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ForeignNames, ::testing::ValuesIn(Scripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A name so long that the station's path and it pass the host's 260 bytes
// plays through its short name where the disk keeps one.
TEST_F(PluginTest, ATrackNameTooLongForThePathPlaysThroughItsShortName) {
    const std::string longName = std::string(230, 'n') + ".mp3";
    for (const bool shortNames : {true, false}) {
        SCOPED_TRACE(shortNames ? "short names" : "no short names");
        game.WriteFile("mp3_stations/A/" + longName, TitledMp3("Long"));
        game.WriteFile("mp3_stations/A/b.mp3", TitledMp3("Short"));
        StartGame(shortNames);
        ASSERT_EQ(Player.folderCount, 1);
        ASSERT_GT(std::string(GamePath("mp3_stations\\A\\")).size() + longName.size(),
                  size_t(PlatformMaxPath));
        const std::vector<std::string> expected = shortNames
                                                      ? std::vector<std::string>{"Long", "Short"}
                                                      : std::vector<std::string>{"Short"};
        EXPECT_EQ(Titles(Player.stations[0]), expected);
        SimShutdownGraphics();
    }
    SetShortNamesMade(true);
}

}  // namespace
