/*
 * Draws the track list into recorded display calls and compares the texts, heights, colours and
 * scrolling of its rows. Each test makes a station current, sets the cursor or other player state,
 * and draws once per check; drawing itself moves the top of the visible window, so successive
 * draws depend on each other. Rows are recorded from the bottom up, starting at height 265 and 15
 * apart, with the counter line last and on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/track_list.h"
#include "tests/support/display_fixture.h"

namespace {

class TrackList : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ShowDevice();
        Settings.LIST_MAX_CHARS = 0;  // whole rows, so that texts compare whole
    }
    // A current folder station of `count` tracks "Artist i" / "Title i".
    void CurrentStationOf(int count) {
        // All strings are stored before a pointer to one is taken, since a growing vector moves
        // its strings. They are members so that the pointers handed to the station stay valid
        // after this function.
        for (int i = 0; i < count; ++i) {
            artists.push_back("Artist " + std::to_string(i));
            titles.push_back("Title " + std::to_string(i));
        }
        std::vector<TrackSpec> tracks;
        for (int i = 0; i < count; ++i)
            tracks.push_back({titles[size_t(i)].c_str(), artists[size_t(i)].c_str(), nullptr});
        MakeCurrent(AddFolderStation("List", tracks));
    }
    void Draw() {
        // Drops the calls of earlier draws, so that the checks see one draw only.
        SimClearDisplayCalls();
        DrawTrackList();
    }

    std::vector<std::string> artists;
    std::vector<std::string> titles;
};

struct Row {
    std::string text;
    float height;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const DrawnLine& line : DrawnLines()) rows.push_back({line.text, HeightOfScreenY(line.y)});
    return rows;
}

void ExpectRows(const std::vector<Row>& expected) {
    const std::vector<Row> rows = Rows();
    // Stops here on a different count, as the loop below indexes both lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        EXPECT_NEAR(rows[i].height, expected[i].height, 1e-3) << rows[i].text;
    }
}

TEST_F(TrackList, WindowFollowsTheCursorDownAndUp) {
    CurrentStationOf(12);
    // Five rows are visible. Going down, the top stays at 0 until the cursor passes row 4, then
    // follows as cursor - 4: cursor 11 gives 7.
    const int32_t down[12] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int32_t cursor = 0; cursor < 12; ++cursor) {
        Player.listCursor = cursor;
        Draw();
        EXPECT_EQ(Player.listTop, down[cursor]) << cursor;
    }
    // Starts from the top of 7 that the loop above left. The window holds while the cursor is on
    // rows 11 to 7 and moves only once the cursor would leave it: cursor 6 gives 6.
    const int32_t up[12] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7};
    for (int32_t cursor = 11; cursor >= 0; --cursor) {
        Player.listCursor = cursor;
        Draw();
        EXPECT_EQ(Player.listTop, up[cursor]) << cursor;
    }
}

TEST_F(TrackList, OpeningAtCursor10PutsTheCursorRowAtTheBottom) {
    CurrentStationOf(12);
    Player.listCursor = 10;
    Draw();
    // One draw moves the top from 0 straight to 10 - 4 = 6.
    EXPECT_EQ(Player.listTop, 6);
    ExpectRows({{"Artist 10 - Title 10", 265},
                {"Artist 9 - Title 9", 280},
                {"Artist 8 - Title 8", 295},
                {"Artist 7 - Title 7", 310},
                {"Artist 6 - Title 6", 325},
                {"Track 11/12", 340}});
    const auto lines = DrawnLines();
    // The first line drawn is the cursor row, here track 10, in the highlight colour.
    EXPECT_EQ(lines[0].colour, (RGBA{247, 194, 97, 255}));
}

TEST_F(TrackList, ThreeTracksStandLowerWithTheCounterAbove) {
    CurrentStationOf(3);
    Draw();
    ExpectRows({{"Artist 2 - Title 2", 265},
                {"Artist 1 - Title 1", 280},
                {"Artist 0 - Title 0", 295},
                {"Track 1/3", 310}});
}

TEST_F(TrackList, AnEmptyStationShowsOnlyTheCounter) {
    MakeCurrent(AddFolderStation("Empty", {}));
    Draw();
    // The counter shows the cursor plus one, even without tracks, and takes the lowest row.
    ExpectRows({{"Track 1/0", 265}});
}

TEST_F(TrackList, RowsOfAListShorterThanTheHostCountAreSkipped) {
    CurrentStationOf(3);
    // The host's count is the total in the counter, but the two rows without a record take up no
    // height: the counter stands at 310, not at 340.
    HostUserTrackCount() = 5;
    Draw();
    ExpectRows({{"Artist 2 - Title 2", 265},
                {"Artist 1 - Title 1", 280},
                {"Artist 0 - Title 0", 295},
                {"Track 1/5", 310}});
}

TEST_F(TrackList, RowTextsAndColours) {
    MakeCurrent(AddFolderStation(
        "Mixed", {{"T", "A", nullptr}, {"Only title", "", nullptr}, {"No artist", nullptr, "X"}}));
    HostUserTrackIndex() = 0;  // the playing track is not highlighted as such
    // Rows are drawn last track first, so the cursor on track 1 highlights lines[1]. The other two
    // tracks show that an empty and a missing artist both drop the " - ".
    Player.listCursor = 1;
    Player.listFade = 255.0f;  // open, not fading: the boxes at their full alpha
    Draw();
    const auto lines = DrawnLines();
    ASSERT_EQ(lines.size(), 4u);
    const RGBA white = {255, 255, 255, 255};
    EXPECT_EQ(lines[0].text, "No artist");
    EXPECT_EQ(lines[0].colour, white);
    EXPECT_EQ(lines[1].text, "Only title");
    EXPECT_EQ(lines[1].colour, (RGBA{247, 194, 97, 255}));
    EXPECT_EQ(lines[2].text, "A - T");
    EXPECT_EQ(lines[2].colour, white);
    EXPECT_EQ(lines[3].text, "Track 2/3");
    EXPECT_EQ(lines[3].colour, white);
    for (const DrawnLine& line : lines) EXPECT_EQ(line.boxColour, (RGBA{0, 0, 0, 187}));
}

TEST_F(TrackList, MovesWithTheSlideOffsetAndUsesTheListScale) {
    CurrentStationOf(2);
    Player.slideOffset = -100.0f;
    Draw();
    for (const DrawnLine& line : DrawnLines()) EXPECT_FLOAT_EQ(line.x, 25.0f - 100.0f);
    const auto scale = CallsOf("HostSetTextScale");
    // The scale is set once for the whole list, not per row.
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_FLOAT_EQ(scale[0].numbers[0], 0.25f);
    EXPECT_FLOAT_EQ(scale[0].numbers[1], 480.0f * 0.5f / 448.0f);
    EXPECT_EQ(CallsOf("HostTextPresetA").size(), 1u);
}

TEST_F(TrackList, LongRowsScrollWithinListMaxChars) {
    Settings.LIST_MAX_CHARS = 35;
    // The scroll position depends on the frame count; 0 pins it to the start of the text.
    Player.drawFrameCount = 0;
    MakeCurrent(AddFolderStation(
        "Long", {{"A rather long title that goes on and on", "Somebody", nullptr}}));
    Draw();
    // "Somebody - " takes 11 characters and the part of the title 24, which makes the 35 allowed.
    EXPECT_EQ(DrawnLines().at(0).text, "Somebody - A rather long title that");
}

TEST_F(TrackList, NothingIsDrawnUnlessAFolderStationIsCurrent) {
    CurrentStationOf(3);
    for (int32_t station : {1, 5, RadioOffIndex()}) {
        MakeCurrent(station);
        Draw();
        // No display call of any kind is expected, not even one that sets up the text style.
        EXPECT_TRUE(SimDisplayCalls().empty()) << station;
    }
}

}  // namespace
