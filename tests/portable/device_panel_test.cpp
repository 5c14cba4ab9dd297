/*
 * Draws the device panel on a simulated display and checks the recorded host calls: the sprite's
 * rectangle and tint, the station lines, and the helper line with its key hint. A drawing test
 * fills Settings and Player, makes a station current, calls DrawDevicePanel and reads the result
 * back through CallsOf and DrawnLines. StationLines and HelperLine tell the two kinds of text
 * apart by colour alone, so a changed ink colour must be changed here too. Recorded calls pile up
 * until SimClearDisplayCalls, so a test that draws again clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/device_panel.h"
#include "tests/support/display_fixture.h"

namespace {

class DevicePanel : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ShowDevice();
        // Whole lines, so that texts compare whole; one test keeps the limit.
        Settings.STATION_MAX_CHARS = 0;
    }
    // A folder station "Chill" playing the given track.
    void PlayFolderTrack(const TrackSpec& track) {
        // AddFolderStation returns the new station's index, which MakeCurrent needs.
        MakeCurrent(AddFolderStation("Chill", {track}));
    }
};

// Only red and blue are compared with a drawn line, so a fading line with a lower alpha still
// counts as a station line.
constexpr RGBA StationInk = {247, 194, 97, 255};

struct Line {
    std::string text;
    // Height in virtual units, counted up from the bottom of a screen 448 high. Height 155 is
    // screen y 480 - 480 * 155 / 448, about 313.9.
    float height;
};

// The station lines (helper line excluded), each with its height.
std::vector<Line> StationLines() {
    // The order of DrawnLines is kept, so ExpectLines checks the sequence of the lines as well as
    // their texts.
    std::vector<Line> lines;
    for (const DrawnLine& drawn : DrawnLines())
        if (drawn.colour.red == StationInk.red && drawn.colour.blue == StationInk.blue)
            lines.push_back({drawn.text, HeightOfScreenY(drawn.y)});
    return lines;
}

void ExpectLines(const std::vector<Line>& expected) {
    const std::vector<Line> lines = StationLines();
    // A wrong count ends this function before the loop could index past the shorter list. ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text) << i;
        // The height has been to screen pixels and back in floats, so it is compared with a
        // tolerance.
        EXPECT_NEAR(lines[i].height, expected[i].height, 1e-3) << lines[i].text;
    }
}

std::string HelperLine() {
    for (const DrawnLine& drawn : DrawnLines())
        if (drawn.colour.red == 200 && drawn.colour.green == 200) return drawn.text;
    // A marker instead of an empty string, so that cases expecting no hint can name it and a
    // failure message shows it.
    return "<none>";
}

TEST_F(DevicePanel, SpriteRectangleRenderStatesAndTint) {
    PlayFolderTrack({"T", "A", "L"});
    // The slide offset is added to both x edges of the sprite and leaves its heights alone.
    Player.slideOffset = -100.0f;
    DrawDevicePanel();

    const auto& calls = SimDisplayCalls();
    // The checks below index the first three calls, so a shorter record must stop the test here.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].role, "HostSetRenderState");
    EXPECT_EQ(calls[0].numbers, (std::vector<float>{12.0f, 1.0f}));
    EXPECT_EQ(calls[1].role, "HostSetRenderState");
    EXPECT_EQ(calls[1].numbers, (std::vector<float>{9.0f, 2.0f}));
    ASSERT_EQ(calls[2].role, "HostDrawSprite");
    // Defaults: virtual x 15 to 195, heights 70 to 250; moved 100 units left.
    EXPECT_FLOAT_EQ(calls[2].numbers[0], 15.0f - 100.0f);
    // Screen y grows downwards: height 70 gives 480 - 75 = 405, and height 250 gives about 212.1.
    // The lower edge therefore comes before the upper one in the call.
    EXPECT_FLOAT_EQ(calls[2].numbers[1], 480.0f - 480.0f * 70.0f / 448.0f);
    EXPECT_FLOAT_EQ(calls[2].numbers[2], 195.0f - 100.0f);
    EXPECT_FLOAT_EQ(calls[2].numbers[3], 480.0f - 480.0f * 250.0f / 448.0f);
    EXPECT_EQ(calls[2].numbers[4], 0.0f);  // no texture loaded
    EXPECT_EQ(calls[2].colours[0], (RGBA{255, 255, 255, 255}));
    const auto scale = CallsOf("HostSetTextScale");
    // One scale call serves all the panel's lines.
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_FLOAT_EQ(scale[0].numbers[0], 0.25f);
    EXPECT_FLOAT_EQ(scale[0].numbers[1], 480.0f * 0.5f / 448.0f);
    // The texts must slide with the sprite: a line that starts left of x 100 at rest has a
    // negative x after moving 100 units left.
    for (const DrawnLine& line : DrawnLines()) EXPECT_LT(line.x, 0.0f) << line.text;
}

TEST_F(DevicePanel, FadingAtCountdown40) {
    // The countdown only dims the panel while this setting is on.
    Settings.FADE_OUT_MP3_STATION = 1;
    PlayFolderTrack({"T", "A", "L"});
    Player.panelCountdown = 40;
    DrawDevicePanel();
    // Alpha is five times the countdown: 40 * 5 = 200.
    EXPECT_EQ(CallsOf("HostDrawSprite")[0].colours[0].alpha, 200);
    const auto lines = DrawnLines();
    ASSERT_EQ(lines.size(), 5u);  // title, album, artist, station, helper
    for (const DrawnLine& line : lines) {
        EXPECT_EQ(line.colour.alpha, 200) << line.text;
        // 146 fits 187 * 200 / 255 = 146.67 with the fraction dropped: the boxes fade in step with
        // the text.
        EXPECT_EQ(line.boxColour, (RGBA{0, 0, 0, 146})) << line.text;
    }
}

// The station lines of a folder station from the top: the time line while a
// stream tells its length, title, album, artist (empty ones leave no gap,
// missing title and artist read "Info unavailable"), the station's name.
struct StackCase {
    // Also the suffix of the generated test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // The initialiser order is title, artist, album, whereas the panel lists title, album, artist.
    TrackSpec track;
    // When false, SetStreamPosition is not called and the two times below are unused.
    bool streamOpen;
    int32_t currentMs;
    int32_t totalMs;
    std::vector<Line> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StackCase& c, std::ostream* out) { *out << c.name; }

class FolderStationStack : public DevicePanel, public ::testing::WithParamInterface<StackCase> {};

TEST_P(FolderStationStack, LinesFromTheTop) {
    const StackCase& c = GetParam();
    PlayFolderTrack(c.track);
    if (c.streamOpen) SetStreamPosition(c.currentMs, c.totalMs);
    DrawDevicePanel();
    ExpectLines(c.lines);
    EXPECT_EQ(HelperLine(), "Press L to show list.");
}

// Lines stand 15 units apart, and a left-out line moves the later ones to the freed heights:
// without the album, the artist is at 185 instead of 200. Minutes do not roll over into hours:
// 3725000 ms are 3725 seconds, shown as 62:05. An empty title and a null one are treated alike.
INSTANTIATE_TEST_SUITE_P(
    Tracks, FolderStationStack,
    ::testing::Values(
        StackCase{"FullStack",
                  {"Title", "Artist", "Album"},
                  true,
                  3725000,
                  4000000,
                  {{"62:05 / 66:40", 155},
                   {"Title", 170},
                   {"Album", 185},
                   {"Artist", 200},
                   {"Chill", 215}}},
        StackCase{"NoStreamLengthLeavesOutTheTimeLine",
                  {"Title", "Artist", "Album"},
                  true,
                  1000,
                  0,
                  {{"Title", 155}, {"Album", 170}, {"Artist", 185}, {"Chill", 200}}},
        StackCase{"EmptyAlbumLeavesNoGap",
                  {"Title", "Artist", ""},
                  true,
                  0,
                  1000,
                  {{"00:00 / 00:01", 155}, {"Title", 170}, {"Artist", 185}, {"Chill", 200}}},
        StackCase{"MissingTitleAndArtistReadInfoUnavailable",
                  {"", nullptr, nullptr},
                  false,
                  0,
                  0,
                  {{"Info unavailable", 155}, {"Info unavailable", 170}, {"Chill", 185}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanel, TimeLineFormat) {
    PlayFolderTrack({"T", "A", nullptr});
    // Part seconds are dropped, not rounded: 59999 ms reads 00:59.
    SetStreamPosition(5000, 59999);
    DrawDevicePanel();
    EXPECT_EQ(StationLines().at(0).text, "00:05 / 00:59");
}

TEST_F(DevicePanel, PlayingIndexPastTheListShowsOnlyTheSprite) {
    // Index 3 is past a list of two tracks. No text, box or helper line may be drawn then, since
    // there is no track to describe.
    MakeCurrent(AddFolderStation("Two", {{"a", "b", "c"}, {"d", "e", "f"}}), 3);
    DrawDevicePanel();
    EXPECT_EQ(CallsOf("HostDrawSprite").size(), 1u);
    EXPECT_TRUE(CallsOf("HostPrintText").empty());
    EXPECT_TRUE(CallsOf("HostDrawRect").empty());
}

TEST_F(DevicePanel, RadioStationLines) {
    AddFolderStation("One", {{"a", "b", "c"}});
    // Folder stations take the first indexes, so with one of them (F = 1) the radio station at
    // offset 3 has index 4.
    MakeCurrent(1 + 3);  // F + 3
    DrawDevicePanel();
    ExpectLines({{"Info unavailable", 155}, {"Connecting...", 170}, {"Head Radio", 185}});
    EXPECT_EQ(HelperLine(), "Playing in-game radio stations...");

    // Without clearing, the second drawing's lines would be added to the first's and the count
    // would be wrong.
    SimClearDisplayCalls();
    SetStreamPosition(61000, 120000);
    DrawDevicePanel();
    // The time line takes the place of "Info unavailable", so the two lines after it keep their
    // heights.
    ExpectLines({{"01:01 / 02:00", 155}, {"Connecting...", 170}, {"Head Radio", 185}});
}

TEST_F(DevicePanel, RadioOffWithTheListOpen) {
    Settings.FADE_OUT_MP3_STATION = 1;
    // A countdown of 0 would hide a playing folder station's panel; here it must stay opaque.
    Player.panelCountdown = 0;
    MakeCurrent(RadioOffIndex());
    Player.listMode = true;
    DrawDevicePanel();
    EXPECT_EQ(CallsOf("HostDrawSprite")[0].colours[0].alpha, 255);
    ExpectLines({{"Radio OFF", 155}});
    EXPECT_EQ(HelperLine(), "Press Left or Right to switch channels.");
}

TEST_F(DevicePanel, LinesAreLimitedToStationMaxChars) {
    Settings.STATION_MAX_CHARS = 20;
    Player.drawFrameCount = 100;  // 5 steps into the scroll
    PlayFolderTrack({"A title of twenty-three", "A", "L"});
    DrawDevicePanel();
    // The title is 23 characters long, so its window can start at 3 at the latest. With a step
    // every 8 frames it gets there at frame 60 + 3 * 8 = 84 and first steps back at 152, so frame
    // 100 falls into the rest at the end.
    EXPECT_EQ(StationLines().at(0).text, "itle of twenty-three");
    EXPECT_EQ(HelperLine(), "ress L to show list.");  // 21 characters: at its end
}

TEST_F(DevicePanel, HelperTextOfAFolderStationFollowsListMode) {
    PlayFolderTrack({"T", "A", "L"});
    // The same station with the list closed shows the hint for opening the list instead.
    Player.listMode = true;
    DrawDevicePanel();
    EXPECT_EQ(HelperLine(), "Press RET to play song.");
}

// The folder-station hints name the key bound to the command; the default
// keys give the texts as they always read.
TEST_F(DevicePanel, HelperTextNamesTheBoundKey) {
    struct Case {
        const char* setting;
        // A Windows virtual-key code, such as 76 for L or 13 for Enter; 0 switches the binding
        // off.
        int32_t code;
        // Chooses both the list state and the setting that receives the code: LIST_CHOOSE when
        // open, BROWSE_LIST when closed.
        bool listOpen;
        const char* helper;
    };
    const Case cases[] = {
        {"default list key", 76, false, "Press L to show list."},
        {"default choose key", 13, true, "Press RET to play song."},
        {"list on a digit", 57, false, "Press 9 to show list."},
        {"list on M", 77, false, "Press M to show list."},
        {"list on Tab", 9, false, "Press TAB to show list."},
        {"list on Page Down", 34, false, "Press PGDN to show list."},
        {"list on F5", 116, false, "Press F5 to show list."},
        {"list on keypad 3", 99, false, "Press NUM3 to show list."},
        {"list on keypad +", 107, false, "Press NUM+ to show list."},
        {"list on play/pause", 179, false, "Press PLAY to show list."},
        {"list on a key without a name", 193, false, "Press KEY193 to show list."},
        {"choose on Space", 32, true, "Press SPACE to play song."},
        {"choose on End", 35, true, "Press END to play song."},
        {"choose off: Enter still chooses", 0, true, "Press RET to play song."},
        {"list off: no key opens it", 0, false, "<none>"},
    };
    PlayFolderTrack({"T", "A", "L"});
    for (const Case& c : cases) {
        SimClearDisplayCalls();
        // Both keys go back to their defaults before one is replaced, so that no case inherits the
        // key of the one before it.
        Settings.BROWSE_LIST = 76;
        Settings.LIST_CHOOSE = 13;
        (c.listOpen ? Settings.LIST_CHOOSE : Settings.BROWSE_LIST) = c.code;
        Player.listMode = c.listOpen;
        DrawDevicePanel();
        EXPECT_EQ(HelperLine(), c.helper) << c.setting;
    }
}

// A hint names only a key that does what it says, or none: a binding outside
// the key codes never fires, and a key shared with the list key closes the
// list, since the list key is tested first; Enter chooses whatever
// LIST_CHOOSE says.
TEST_F(DevicePanel, HelperTextNamesOnlyAKeyThatDoesWhatItSays) {
    struct Case {
        const char* setting;
        int32_t browse;
        int32_t choose;
        bool listOpen;
        const char* helper;
    };
    // Codes 1 to 255 count as keys, so 255 is named while 256 and -1 are not. With the list open,
    // a usable LIST_CHOOSE that differs from the list key comes first, then Enter, unless Enter is
    // the list key itself: browse 13 with choose 76 names L, browse 13 with choose 300 names
    // nothing.
    const Case cases[] = {
        {"list key beyond the key codes", 300, 13, false, "<none>"},
        {"list key -1", -1, 13, false, "<none>"},
        {"list key 256", 256, 13, false, "<none>"},
        {"list key 255", 255, 13, false, "Press KEY255 to show list."},
        {"choose key beyond the key codes: Enter", 76, 300, true, "Press RET to play song."},
        {"choose key -1: Enter", 76, -1, true, "Press RET to play song."},
        {"choose on the list key: Enter", 76, 76, true, "Press RET to play song."},
        {"list on Enter, choose on L", 13, 76, true, "Press L to play song."},
        {"list on Enter, choose on Enter: nothing chooses", 13, 13, true, "<none>"},
        {"list on Enter, choose off: nothing chooses", 13, 0, true, "<none>"},
        {"list on Enter, choose beyond the key codes", 13, 300, true, "<none>"},
    };
    PlayFolderTrack({"T", "A", "L"});
    for (const Case& c : cases) {
        SimClearDisplayCalls();
        Settings.BROWSE_LIST = c.browse;
        Settings.LIST_CHOOSE = c.choose;
        Player.listMode = c.listOpen;
        DrawDevicePanel();
        EXPECT_EQ(HelperLine(), c.helper) << c.setting;
    }
}

TEST_F(DevicePanel, HelperLinePlacedFromTheSpriteCorner) {
    MakeCurrent(RadioOffIndex());
    Settings.HELPER_TEXT_OFFSET = {9.0f, 10.0f};
    DrawDevicePanel();
    const auto sprite = CallsOf("HostDrawSprite").at(0);
    for (const DrawnLine& line : DrawnLines()) {
        // The helper line is the one with red 200; the station ink has red 247.
        if (line.colour.red != 200) continue;
        EXPECT_FLOAT_EQ(line.x, sprite.numbers[0] + 9.0f);
        // The vertical offset is in virtual units and is scaled to the screen: 10 units are about
        // 10.71 pixels further down.
        EXPECT_FLOAT_EQ(line.y, sprite.numbers[1] + 480.0f * 10.0f / 448.0f);
        EXPECT_NEAR(HeightOfScreenY(line.y), 70.0f - 10.0f, 1e-3);  // below the bottom edge
        // Leaves the test as passed; reaching the end of the loop means that no helper line was
        // drawn.
        return;
    }
    FAIL() << "no helper line";
}

TEST_F(DevicePanel, StationDisplayNames) {
    AddFolderStation("Folder A", {});
    AddFolderStation("Folder B", {});
    struct Case {
        int32_t index;
        const char* name;
    };
    // With two folder stations, indexes 2 to 10 are the nine radio stations and 11 is Radio Off.
    // Anything beyond, or below 0, reads "Unknown".
    const Case cases[] = {{0, "Folder A"},   {1, "Folder B"},       {2, "Chatterbox"},
                          {3, "Rise FM"},    {4, "MSX FM"},         {5, "Head Radio"},
                          {6, "Game Radio"}, {7, "Double Clef FM"}, {8, "Lips 106"},
                          {9, "Jah Radio"},  {10, "Flashback FM"},  {11, "Radio OFF"},
                          {12, "Unknown"},   {-1, "Unknown"}};
    for (const Case& c : cases) {
        // Written directly, so that indexes outside the list reach the lookup too.
        Player.currentStation = c.index;
        EXPECT_STREQ(StationDisplayName(), c.name) << c.index;
    }
}

}  // namespace
