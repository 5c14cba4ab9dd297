#include <gtest/gtest.h>

#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "tests/support/plugin_fixture.h"

namespace {

using StationTable = PluginTest;

struct TableCase {
    int32_t folderCount;
    int32_t firstRadio;
    int32_t radioOff;
};

TEST_F(StationTable, IndexSchemeForZeroAndTenFolderStations) {
    for (const TableCase& c : {TableCase{0, 0, 9}, TableCase{10, 10, 19}, TableCase{3, 3, 12}}) {
        SCOPED_TRACE(c.folderCount);
        Player.folderCount = c.folderCount;
        EXPECT_EQ(RadioOffIndex(), c.radioOff);
        for (int32_t i = 0; i < c.folderCount; ++i) {
            EXPECT_TRUE(IsFolderStation(i));
            EXPECT_FALSE(IsRadioStation(i));
        }
        for (int32_t i = c.firstRadio; i < c.firstRadio + 9; ++i) {
            EXPECT_TRUE(IsRadioStation(i));
            EXPECT_FALSE(IsFolderStation(i));
        }
        EXPECT_FALSE(IsRadioStation(c.radioOff));
        EXPECT_FALSE(IsFolderStation(c.radioOff));
        EXPECT_FALSE(IsFolderStation(-1));

        Player.currentStation = c.radioOff;
        EXPECT_TRUE(IsRadioOff());
        Player.currentStation = c.radioOff - 1;
        EXPECT_FALSE(IsRadioOff());
        Player.currentStation = c.radioOff + 1;
        EXPECT_FALSE(IsRadioOff());
    }
}

TEST(RadioTables, PairedByPositionAsTheHostStoresThem) {
    EXPECT_STREQ(RadioDisplayNames[0], "Head Radio");
    EXPECT_STREQ(RadioWavFiles[0], "CHAT.wav");
    EXPECT_STREQ(RadioDisplayNames[3], "Rise FM");
    EXPECT_STREQ(RadioWavFiles[3], "HEAD.wav");
    EXPECT_STREQ(RadioDisplayNames[8], "Flashback FM");
    EXPECT_STREQ(RadioWavFiles[8], "FLASH.wav");
    EXPECT_STREQ(RadioDisplayNames[11], "Radio Off");
}

TEST_F(StationTable, ResetStationsPutsEverySlotIntoItsResetState) {
    for (FolderStation& s : Player.stations) EXPECT_EQ(s.panelShowFrames, 0);  // zero at load
    Player.stations[4].shuffle = true;
    Player.stations[4].savedTrackIndex = 7;
    ResetStations();
    for (const FolderStation& s : Player.stations) {
        EXPECT_EQ(s.name, nullptr);
        EXPECT_EQ(s.path, nullptr);
        EXPECT_FALSE(s.shuffle);
        EXPECT_EQ(s.panelShowFrames, 200);
        EXPECT_EQ(s.firstTrack, nullptr);
        EXPECT_EQ(s.savedTrackIndex, 0);
        EXPECT_EQ(s.trackCount, 0);
        EXPECT_EQ(s.savedPositionMs, 0);
    }
}

TEST_F(StationTable, StartUpWithoutFolderStationsLeavesRadioOffCurrent) {
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, 0);
    EXPECT_EQ(Player.currentStation, 9);
    EXPECT_TRUE(IsRadioOff());
}

}  // namespace
