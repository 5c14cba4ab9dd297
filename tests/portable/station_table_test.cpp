/*
 * Checks how a station index is sorted into folder station, radio station or Radio Off, and what
 * state the station table holds at load, after a reset and after start-up. The kind of an index
 * follows from Player.folderCount alone, so the index test sets that count directly and loads no
 * stations. The radio test steps through the nine slots and ties each one's file to the name
 * shown.
 */
#include <gtest/gtest.h>

#include <string>
#include "backends/sim/sim_sound.h"
#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "display/device_panel.h"
#include "playback/station_selection.h"
#include "tests/support/plugin_fixture.h"

namespace {

using StationTable = PluginTest;

// firstRadio equals folderCount and radioOff is nine above it: three folder stations put the radio
// at 3 to 11 and Radio Off at 12.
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
        // One below is the last radio station and one above lies outside the table, so IsRadioOff
        // has to match exactly one index.
        Player.currentStation = c.radioOff - 1;
        EXPECT_FALSE(IsRadioOff());
        Player.currentStation = c.radioOff + 1;
        EXPECT_FALSE(IsRadioOff());
    }
}

TEST_F(StationTable, RadioStationsShowTheNameOfTheStationWhoseFilePlays) {
    // In slot order: the file each radio slot plays and the station it is.
    const struct {
        const char* file;
        const char* name;
    } slots[] = {
        {"CHAT.wav", "Chatterbox"}, {"RISE.wav", "Rise FM"},    {"MSX.wav", "MSX FM"},
        {"HEAD.wav", "Head Radio"}, {"GAME.wav", "Game Radio"}, {"CLASS.wav", "Double Clef FM"},
        {"LIPS.wav", "Lips 106"},   {"KJAH.wav", "Jah Radio"},  {"FLASH.wav", "Flashback FM"},
    };
    // The files must be in the catalogue before the loop, since each pass expects an open stream.
    for (const auto& slot : slots) SimCatalogAddStream(std::string("AUDIO\\") + slot.file, 60000);
    SimStartGraphics();
    for (int32_t r = 0; r < 9; ++r) {
        SCOPED_TRACE(r);
        StepStation(+1);  // from Radio Off on to radio station 0, then on
        ASSERT_EQ(Player.currentStation, r);
        // This frame opens the stream, so the path is checked only after it.
        SimRunFrame(33);
        ASSERT_NE(Player.stream, nullptr);
        EXPECT_EQ(std::string(Player.radioPath), std::string("AUDIO\\") + slots[r].file);
        EXPECT_STREQ(StationDisplayName(), slots[r].name);
    }
}

// panelShowFrames is 0 at load and 200 after the reset, so it proves that each slot was written.
// Slot 4 is changed first to show that old shuffle and track values are cleared.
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

// With no folder stations Radio Off is index 0 + 9.
TEST_F(StationTable, StartUpWithoutFolderStationsLeavesRadioOffCurrent) {
    SimStartGraphics();
    EXPECT_EQ(Player.folderCount, 0);
    EXPECT_EQ(Player.currentStation, 9);
    EXPECT_TRUE(IsRadioOff());
}

}  // namespace
