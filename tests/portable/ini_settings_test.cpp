/*
 * Checks how the player's settings travel between jukelo.ini and the global Settings record: what
 * a first start writes, how each kind of value is read, when a reload happens, and how a header is
 * put in front of an existing file. The settings tests write an INI text into the fixture's game
 * folder, run a simulated start, a frame or a direct load, and compare Settings with the defaults
 * plus the expected changes. Expected values are built from the same ResetSettings that gives the
 * defaults, so only the first-start text spells the defaults out. The header tests at the end work
 * on IniFile alone and compare whole files byte for byte.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/sim/sim_keyboard.h"
#include "config/ini_file.h"
#include "config/ini_settings.h"
#include "config/settings.h"
#include "config/settings_reload.h"
#include "controls/key_dispatch.h"
#include "core/kit.h"
#include "core/player_state.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

// The file a first start writes, line by line: the header, then each setting
// below what it does, a key setting with its key's name.
const char* const FirstStartFile =
    "; Jukelo Configuration\r\n"
    "; Each setting has a line of its own in its section, with what it does above it.\r\n"
    "; A key setting takes a Windows key code or a key's name: PGDN, Page Down, S, F5, NUM+.\r\n"
    "; Saved changes apply at the next start of the game, or at once with the reload key.\r\n"
    "[KEYBINDS]\r\n"
    "; next track (Page Down)\r\n"
    "NEXT_TRACK=34\r\n"
    "; previous track (Page Up)\r\n"
    "PREVIOUS_TRACK=33\r\n"
    "; shuffle on/off for the current station (S)\r\n"
    "TOGGLE_SHUFFLE=83\r\n"
    "; volume up (keypad +)\r\n"
    "VOLUME_UP=107\r\n"
    "; volume down (keypad -)\r\n"
    "VOLUME_DOWN=109\r\n"
    "; open or close the track list (L)\r\n"
    "BROWSE_LIST=76\r\n"
    "; track list: cursor up (Up arrow)\r\n"
    "LIST_SCROLL_UP=38\r\n"
    "; track list: cursor down (Down arrow)\r\n"
    "LIST_SCROLL_DOWN=40\r\n"
    "; track list: play the track under the cursor (Enter)\r\n"
    "LIST_CHOOSE=13\r\n"
    "; read this file again (left Ctrl); 0: never, -1: whenever it changes\r\n"
    "RELOAD_CONFIG_KEY=162\r\n"
    "; 1: the game's own radio controls are off while the track list is open\r\n"
    "CONTROL_DISABLE_TOGGLE=1\r\n"
    "; look through every station for new or removed music now; 0: no key (changes are found "
    "within a second anyway)\r\n"
    "RESCAN_STATIONS_KEY=0\r\n"
    "\r\n"
    "[LIST_UI]\r\n"
    "; track list: distance from the left edge\r\n"
    "LIST_START_X=25.00\r\n"
    "; track list: height of its lowest row\r\n"
    "LIST_START_Y=265.00\r\n"
    "; track list: distance from row to row\r\n"
    "LINE_GAP=15.00\r\n"
    "; track list: text width and height\r\n"
    "TEXT_SCALE=0.25 0.50\r\n"
    "; track list: height of the box behind a row\r\n"
    "LIST_ITEM_HEIGHT=10.00\r\n"
    "; track list: letters shown of a row; a longer name scrolls\r\n"
    "LIST_MAX_CHARS=35\r\n"
    "\r\n"
    "[COMMON_UI]\r\n"
    "; the device: left, top, right, bottom\r\n"
    "JUKELO_POS=20.00 300.00 200.00 120.00\r\n"
    "; the device: shift right and up\r\n"
    "JUKELO_OFFSET=-5.00 -50.00\r\n"
    "; margin left and right of a text in its box\r\n"
    "ITEM_PADDING_X=2.00\r\n"
    "; margin above and below a text in its box\r\n"
    "ITEM_PADDING_Y=2.00\r\n"
    "; frames per letter of a scrolling text (more is slower)\r\n"
    "TEXT_SCROLL_SPEED=8\r\n"
    "; the hint line: right and down from the device's lower left\r\n"
    "HELPER_TEXT_OFFSET=9.00 -65.00\r\n"
    "; 1: remember each track's tags and length in scripts\\jukelo.cache, so a start opens only "
    "new or changed files; 0: read every file at each start\r\n"
    "TRACK_CACHE=1\r\n"
    "\r\n"
    "[STATION_UI]\r\n"
    "; station panel: distance from the left edge\r\n"
    "STATION_START_X=72.00\r\n"
    "; station panel: height of its lowest line\r\n"
    "STATION_START_Y=155.00\r\n"
    "; station panel: distance from line to line\r\n"
    "STATION_LINE_GAP=15.00\r\n"
    "; station panel: text width and height\r\n"
    "STATION_TEXT_SCALE=0.25 0.50\r\n"
    "; station panel: height of the box behind a line\r\n"
    "STATION_ITEM_HEIGHT=10.00\r\n"
    "; station panel: letters shown of a line; a longer text scrolls\r\n"
    "STATION_MAX_CHARS=20\r\n"
    "; 1: the station panel fades out after a change; 0: it stays\r\n"
    "FADE_OUT_MP3_STATION=0\r\n";

// Must equal the default RELOAD_CONFIG_KEY in FirstStartFile. Tests whose INI text leaves that key
// out rely on it: with another default, the simulated press would reload nothing.
constexpr int32_t LeftCtrl = 162;

// Binary mode keeps each \r\n as it is on disk, so the expected texts can spell out line ends. A
// file that can't be opened reads as an empty string, not as a failure of its own.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ResetSettings works on the global record, so the current values are set aside and put back. That
// lets a test call this after a load, even as an argument of ExpectSettings, without losing the
// values it is about to check.
SettingsRecord DefaultSettings() {
    const SettingsRecord kept = Settings;
    ResetSettings();
    const SettingsRecord defaults = Settings;
    Settings = kept;
    return defaults;
}

// Compares field by field, naming the INI key of each difference.
void ExpectSettings(const SettingsRecord& expected) {
    SettingsRecord actual = Settings;
    SettingsRecord wanted = expected;
    for (const SettingKey& key : SettingKeys) {
        // A setting type without a case here would go uncompared, so a new SettingType needs its
        // own branch.
        switch (key.type) {
            case SettingType::Int:
                EXPECT_EQ(SettingField<int32_t>(actual, key), SettingField<int32_t>(wanted, key))
                    << key.key;
                break;
            case SettingType::Float:
                // Exact comparison is intended: the expected literal and the text in the file
                // round to the same float. A NaN would fail here even if both sides held one,
                // since it never equals itself.
                EXPECT_EQ(SettingField<float>(actual, key), SettingField<float>(wanted, key))
                    << key.key;
                break;
            case SettingType::Vec2: {
                const Vec2 a = SettingField<Vec2>(actual, key);
                const Vec2 w = SettingField<Vec2>(wanted, key);
                // The numbers are streamed by hand because EXPECT_TRUE on its own would only
                // report that the condition was false.
                EXPECT_TRUE(a.x == w.x && a.y == w.y)
                    << key.key << ": " << a.x << " " << a.y << " wanted " << w.x << " " << w.y;
                break;
            }
            case SettingType::Rect: {
                const Rect a = SettingField<Rect>(actual, key);
                const Rect w = SettingField<Rect>(wanted, key);
                EXPECT_TRUE(a.left == w.left && a.bottom == w.bottom && a.right == w.right &&
                            a.top == w.top)
                    << key.key << ": " << a.left << " " << a.bottom << " " << a.right << " "
                    << a.top;
                break;
            }
        }
    }
}

class IniSettings : public PluginTest {
protected:
    fs::path IniPath() const { return game.path() / "scripts" / "jukelo.ini"; }
    void WriteIni(const std::string& text) const { game.WriteFile("scripts/jukelo.ini", text); }

    // One processed frame with the reload key held or not. The key poll's
    // release pass is run as the frame's playback service runs it.
    void FrameWithReloadKey(bool held) {
        // The key must be set before the frame, which polls it, and the release pass must come
        // after. Held, held gives one press; held, released, held gives two, because the pass in
        // the middle frame lets the key count as new.
        SimSetKey(LeftCtrl, held);
        SimRunFrame(33);
        ReleaseKeyLatches();
    }
};

TEST_F(IniSettings, NoFileWritesTheDefaultsWithTheHeader) {
    // The folder has to exist first: a start without it writes no file, as
    // MissingScriptsFolderKeepsTheDefaultsAndTriesAgainNextStartUp shows.
    game.MakeDir("scripts");
    Settings.LINE_GAP = 99.0f;  // the load starts from the defaults
    SimStartGraphics();
    EXPECT_EQ(FileBytes(IniPath()), FirstStartFile);
    ExpectSettings(DefaultSettings());
}

TEST_F(IniSettings, OneKeyOverridesOnlyItsFieldAndTheFileIsLeftAlone) {
    const std::string text = "[KEYBINDS]\r\nNEXT_TRACK=39\r\n";
    WriteIni(text);
    SimStartGraphics();
    SettingsRecord expected = DefaultSettings();
    expected.NEXT_TRACK = 39;
    ExpectSettings(expected);
    // Settings absent from an existing file are taken from the defaults in memory only; they are
    // not added to the file.
    EXPECT_EQ(FileBytes(IniPath()), text);
}

TEST_F(IniSettings, ValuesAreReadByTheirType) {
    // Each case pairs a file text with a function that turns a record of defaults into the
    // expected one. An empty function therefore means the text must leave the defaults as they
    // are. The lambdas capture nothing, which is what lets them convert to a plain function
    // pointer.
    struct Case {
        const char* text;
        void (*expect)(SettingsRecord&);
    };
    // The 62 zeros and the 1 fill the 63 characters that are kept, so the 5 is lost and the value
    // reads as 1, not 15.
    const std::string zeros62(62, '0');
    const std::string longLineGap = "[LIST_UI]\r\nLINE_GAP=" + zeros62 + "15\r\n";
    // The 1 and 126 spaces fill 127 characters, which puts the 2 just past the cut. One number is
    // no pair, so the default stays. Both strings must outlive the table, which holds only
    // pointers into them.
    const std::string longScale = "[LIST_UI]\r\nTEXT_SCALE=1" + std::string(126, ' ') + "2\r\n";
    const Case cases[] = {
        {"[LIST_UI]\r\nLINE_GAP=abc\r\n", [](SettingsRecord& s) { s.LINE_GAP = 0.0f; }},
        {"[LIST_UI]\r\nLINE_GAP=\r\n", [](SettingsRecord&) {}},
        {"[LIST_UI]\r\nLINE_GAP=-7.5px\r\n", [](SettingsRecord& s) { s.LINE_GAP = -7.5f; }},
        {"[LIST_UI]\r\nLINE_GAP=1e1\r\n", [](SettingsRecord& s) { s.LINE_GAP = 10.0f; }},
        // a float text is cut at 63 characters before it is read
        {longLineGap.c_str(), [](SettingsRecord& s) { s.LINE_GAP = 1.0f; }},
        {"[LIST_UI]\r\nTEXT_SCALE=0.3\r\n", [](SettingsRecord&) {}},
        {"[LIST_UI]\r\nTEXT_SCALE=0.3 abc\r\n", [](SettingsRecord&) {}},
        {"[LIST_UI]\r\nTEXT_SCALE=0.3 0.6 0.9\r\n",
         [](SettingsRecord& s) {
             // Numbers beyond the two needed are ignored, while too few, as in the cases above,
             // keep the whole default pair.
             s.TEXT_SCALE = {0.3f, 0.6f};
         }},
        // a Vec2 text is cut at 127 characters, losing the second number here
        {longScale.c_str(), [](SettingsRecord&) {}},
        {"[COMMON_UI]\r\nHELPER_TEXT_OFFSET=  1.5   -2.5  \r\n",
         [](SettingsRecord& s) {
             s.HELPER_TEXT_OFFSET = {1.5f, -2.5f};
         }},
        {"[STATION_UI]\r\nSTATION_TEXT_SCALE=\"0.3 0.6\"\r\n",
         [](SettingsRecord& s) {
             // Quotes around a value are dropped before its numbers are read.
             s.STATION_TEXT_SCALE = {0.3f, 0.6f};
         }},
        {"[COMMON_UI]\r\nJUKELO_POS=10 200 150 90\r\n",
         [](SettingsRecord& s) {
             // The file's order is left, top, right, bottom, but the record's is left, bottom,
             // right, top. So 10 200 150 90 becomes left 10, bottom 90, right 150, top 200.
             s.JUKELO_POS = {10.0f, 90.0f, 150.0f, 200.0f};
         }},
        {"[COMMON_UI]\r\nJUKELO_POS=20.00 300.00 200.00 120.00\r\n", [](SettingsRecord&) {}},
        {"[COMMON_UI]\r\nJUKELO_POS=1 2 3\r\n", [](SettingsRecord&) {}},
        {"[LIST_UI]\r\nLIST_MAX_CHARS=\r\n", [](SettingsRecord&) {}},
        {"[LIST_UI]\r\nLIST_MAX_CHARS=abc\r\n", [](SettingsRecord& s) { s.LIST_MAX_CHARS = 0; }},
        {"[LIST_UI]\r\nLIST_MAX_CHARS=12abc\r\n", [](SettingsRecord& s) { s.LIST_MAX_CHARS = 12; }},
        {"[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\nBROWSE_LIST=0\r\n",
         [](SettingsRecord& s) {
             // Both are ordinary numbers to the reader; -1 and 0 get their special sense only
             // where the reload key is used.
             s.RELOAD_CONFIG_KEY = -1;
             s.BROWSE_LIST = 0;
         }},
        {"[keybinds]\r\nnext_track=39\r\nList_Choose=32\r\n",
         [](SettingsRecord& s) {
             // Section and key names match whatever their letter case.
             s.NEXT_TRACK = 39;
             s.LIST_CHOOSE = 32;
         }},
        // key settings take a key's name beside its code; a name that is no
        // key keeps the default, and only key settings read names
        {"[KEYBINDS]\r\nNEXT_TRACK=PageDown\r\nPREVIOUS_TRACK=pgdn\r\nTOGGLE_SHUFFLE=q\r\n"
         "VOLUME_UP=keypad 8\r\nVOLUME_DOWN=NUM-\r\nBROWSE_LIST=F5\r\n"
         "LIST_CHOOSE=\"Space\"\r\nRELOAD_CONFIG_KEY=KEY193\r\nLIST_SCROLL_UP=Left Arrow\r\n",
         [](SettingsRecord& s) {
             // Names match without regard to case or spacing: PageDown and pgdn are both 34.
             // PREVIOUS_TRACK is the telling one, as its default is 33, while NEXT_TRACK's default
             // is already 34.
             s.NEXT_TRACK = 34;
             s.PREVIOUS_TRACK = 34;
             s.TOGGLE_SHUFFLE = 'Q';
             s.VOLUME_UP = 104;
             s.VOLUME_DOWN = 109;
             s.BROWSE_LIST = 116;
             s.LIST_CHOOSE = 32;
             s.RELOAD_CONFIG_KEY = 193;
             s.LIST_SCROLL_UP = 37;
         }},
        {"[KEYBINDS]\r\nNEXT_TRACK=PageDwn\r\nPREVIOUS_TRACK=5\r\n"
         "CONTROL_DISABLE_TOGGLE=Space\r\n[LIST_UI]\r\nLIST_MAX_CHARS=Space\r\n",
         [](SettingsRecord& s) {
             // A bare 5 is key code 5, not the digit key, whose code is 53. CONTROL_DISABLE_TOGGLE
             // stands among the key settings but is a plain number, so Space reads as 0 there
             // instead of 32.
             s.PREVIOUS_TRACK = 5;
             s.CONTROL_DISABLE_TOGGLE = 0;
             s.LIST_MAX_CHARS = 0;
         }},
        // a key under another section than its own is not its key
        {"[STATION_UI]\r\nLINE_GAP=99\r\n[LIST_UI]\r\nSTATION_LINE_GAP=99\r\n",
         [](SettingsRecord&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteIni(c.text);
        // All cases share the one global record. Because a load starts from the defaults, nothing
        // set by an earlier case carries over into the next.
        LoadSettings();
        SettingsRecord expected = DefaultSettings();
        c.expect(expected);
        ExpectSettings(expected);
    }
}

// No layout value is ever infinite or not a number, nor so large that the
// screen's scaling would make it infinite: such a number reads as 0, and it
// still counts as a number for a pair or a rectangle.
TEST_F(IniSettings, LayoutValuesAreAlwaysFinite) {
    struct Case {
        const char* value;
        float lineGap;
    };
    // The limit is one million inclusive: 1e6 is kept and 1000001 reads as 0, as does 3e38,
    // although a float can hold it. LINE_GAP's default is 15, so a 0 shows that the text was read
    // and replaced, not skipped.
    const Case cases[] = {
        {"1e999", 0.0f},    {"-1e999", 0.0f},   {"inf", 0.0f},           {"-INF", 0.0f},
        {"infinity", 0.0f}, {"Infinity", 0.0f}, {"nan", 0.0f},           {"-nan", 0.0f},
        {"nan(1)", 0.0f},   {"3e38", 0.0f},     {"-3.4e38", 0.0f},       {"1000001", 0.0f},
        {"1e6", 1e6f},      {"-1e6", -1e6f},    {"999999.5", 999999.5f}, {"infinite", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(std::string("[LIST_UI]\r\nLINE_GAP=") + c.value + "\r\n");
        LoadSettings();
        EXPECT_EQ(Settings.LINE_GAP, c.lineGap);
    }

    WriteIni(
        "[LIST_UI]\r\nTEXT_SCALE=inf 0.5\r\n"
        "[COMMON_UI]\r\nJUKELO_POS=nan 2e38 3 -infinity\r\nJUKELO_OFFSET=1 1e30\r\n");
    LoadSettings();
    // Had inf not counted as a number, the pair would have been one short and kept its default,
    // with 0.25 here. In the same way JUKELO_POS keeps its 3 as the right edge, with 0 for the
    // three numbers that were out of range.
    EXPECT_EQ(Settings.TEXT_SCALE.x, 0.0f);
    EXPECT_EQ(Settings.TEXT_SCALE.y, 0.5f);
    EXPECT_EQ(Settings.JUKELO_POS.left, 0.0f);
    EXPECT_EQ(Settings.JUKELO_POS.top, 0.0f);
    EXPECT_EQ(Settings.JUKELO_POS.right, 3.0f);
    EXPECT_EQ(Settings.JUKELO_POS.bottom, 0.0f);
    EXPECT_EQ(Settings.JUKELO_OFFSET.x, 1.0f);
    EXPECT_EQ(Settings.JUKELO_OFFSET.y, 0.0f);
}

// Only start-up writes a missing file: a reload that finds none (an editor
// between deleting and writing it) keeps the settings and writes nothing.
TEST_F(IniSettings, ReloadAfterTheFileWasDeletedKeepsTheSettingsAndWritesNothing) {
    WriteIni("[KEYBINDS]\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=3\r\n");
    SimStartGraphics();
    ASSERT_EQ(Settings.NEXT_TRACK, 39);
    // Both values differ from their defaults of 34 and 15, so the comparison after the reload
    // would also catch a reload that fell back to the defaults.
    const SettingsRecord loaded = Settings;
    fs::remove(IniPath());
    FrameWithReloadKey(true);
    ExpectSettings(loaded);
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(IniSettings, AUsersCommentLinesSurviveLoadsAndReloads) {
    const std::string text =
        "; my own keys\r\n[KEYBINDS]\r\n# Right arrow\r\nNEXT_TRACK=39\r\n\r\n\r\n[LIST_UI]\r\n";
    WriteIni(text);
    SimStartGraphics();
    // Two separate presses with a release between them, so the file is read three times in all,
    // counting the start.
    FrameWithReloadKey(true);
    FrameWithReloadKey(false);
    FrameWithReloadKey(true);
    EXPECT_EQ(Settings.NEXT_TRACK, 39);
    EXPECT_EQ(FileBytes(IniPath()), text);
}

TEST_F(IniSettings, OnePressOfTheReloadKeyReloadsOnce) {
    WriteIni("[LIST_UI]\r\nLINE_GAP=20\r\n");
    SimStartGraphics();
    WriteIni("[LIST_UI]\r\nLINE_GAP=21\r\n");
    FrameWithReloadKey(true);
    EXPECT_EQ(Settings.LINE_GAP, 21.0f);

    WriteIni("[LIST_UI]\r\nLINE_GAP=22\r\n");
    // The frame before this loop left the key held, so none of these five frames is a new press
    // and the 22 on disk stays unread.
    for (int frame = 0; frame < 5; ++frame) FrameWithReloadKey(true);
    EXPECT_EQ(Settings.LINE_GAP, 21.0f) << "held, not pressed again";

    // Letting go reloads nothing by itself; it only makes the next press count.
    FrameWithReloadKey(false);
    EXPECT_EQ(Settings.LINE_GAP, 21.0f);
    FrameWithReloadKey(true);
    EXPECT_EQ(Settings.LINE_GAP, 22.0f);
}

// A changed file is taken once two reads a frame apart agree; the file is
// looked at every SettingsLookIntervalMs.
TEST_F(IniSettings, MinusOneRereadsAChangedFileWithinTwoFrames) {
    WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n[LIST_UI]\r\nLINE_GAP=20\r\n");
    SimStartGraphics();
    // The reload check is the second handler here; with the key at 0 at start-up there is just
    // one.
    EXPECT_EQ(FrameProcessEvent.count, 2u);
    // Three rounds show that detection goes on working after the first change. Every text keeps
    // RELOAD_CONFIG_KEY=-1, since a reload without that line would bring back the default key and
    // end the watching.
    for (int gap = 30; gap < 33; ++gap) {
        WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n[LIST_UI]\r\nLINE_GAP=" +
                 std::to_string(gap) + "\r\n");
        // Saves this close together may share a write time; each gets its own.
        fs::last_write_time(IniPath(), fs::file_time_type::clock::now() + std::chrono::hours(gap));
        // Frames spaced a full look interval apart make each one a look: the first meets the new
        // content, the second finds it unchanged and takes it.
        SimRunFrames(2, SettingsLookIntervalMs);
        EXPECT_EQ(Settings.LINE_GAP, float(gap));
    }
}

TEST_F(IniSettings, ZeroAtStartUpNeverRegistersTheReload) {
    WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=0\r\n[LIST_UI]\r\nLINE_GAP=20\r\n");
    SimStartGraphics();
    EXPECT_EQ(FrameProcessEvent.count, 1u);
    // The count alone would not tell which handler is registered, so the check is also ruled out
    // by its address.
    for (const EventHandler handler : FrameProcessEvent.handlers) EXPECT_NE(handler, &ReloadCheck);

    WriteIni("[LIST_UI]\r\nLINE_GAP=30\r\n");  // the default key 162 would apply again
    FrameWithReloadKey(true);
    FrameWithReloadKey(false);
    FrameWithReloadKey(true);
    EXPECT_EQ(Settings.LINE_GAP, 20.0f);
}

TEST_F(IniSettings, AReloadThatSetsTheKeyToZeroStopsFurtherReloads) {
    WriteIni("[LIST_UI]\r\nLINE_GAP=20\r\n");
    SimStartGraphics();
    // Unlike a 0 at start-up, the check is already registered here. The press with key 162 loads
    // the new file, and from then on the key in force is 0.
    WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=0\r\n[LIST_UI]\r\nLINE_GAP=21\r\n");
    FrameWithReloadKey(true);
    ASSERT_EQ(Settings.LINE_GAP, 21.0f);
    WriteIni("[LIST_UI]\r\nLINE_GAP=22\r\n");
    // The release is needed so that the next frame is a real new press; otherwise the unchanged 21
    // could be put down to the key still being held.
    FrameWithReloadKey(false);
    FrameWithReloadKey(true);
    EXPECT_EQ(Settings.LINE_GAP, 21.0f);
}

TEST_F(IniSettings, AReloadChangesTheSettingsAndNothingElse) {
    WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n");
    SimStartGraphics();
    // Distinct values in the player's state, so that a reload resetting any of them would show.
    Player.volume = 99;
    Player.folderCount = 3;
    Player.currentStation = 1;
    Player.stations[1].shuffle = true;
    Player.stations[1].savedTrackIndex = 4;
    Player.listMode = true;
    Player.listCursor = 2;
    const PlayerState before = Player;

    WriteIni("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\nNEXT_TRACK=39\r\n");
    Sim().tickCount += SettingsLookIntervalMs;  // time for the next look
    // Called directly instead of through a frame, so that no other frame handler can change Player
    // between the copy and the comparison.
    ReloadCheck();
    ReloadCheck();  // the second read agrees with the first

    // Proves that the reload took place; without it, an unchanged Player would say nothing.
    EXPECT_EQ(Settings.NEXT_TRACK, 39);
    // Comparing the bytes also covers fields this test never set.
    EXPECT_EQ(std::memcmp(&Player, &before, sizeof before), 0);
    EXPECT_EQ(Player.volume, 99);
}

// The next start-up tries again; a reload never writes the file.
TEST_F(IniSettings, MissingScriptsFolderKeepsTheDefaultsAndTriesAgainNextStartUp) {
    Settings.LINE_GAP = 99.0f;
    SimStartGraphics();
    ExpectSettings(DefaultSettings());
    // A start doesn't create the folder either.
    EXPECT_FALSE(fs::exists(game.path() / "scripts"));
    SimRunFrames(3, 33);

    game.MakeDir("scripts");
    // With the folder now there, a write would succeed, so the missing file shows that the reload
    // doesn't attempt one. The start below does.
    FrameWithReloadKey(true);
    EXPECT_FALSE(fs::exists(IniPath()));
    SimStartGraphics();
    EXPECT_EQ(FileBytes(IniPath()), FirstStartFile);
}

TEST_F(IniSettings, AFolderInPlaceOfTheFileCountsAsNoFile) {
    // The path exists but can't be opened as a file, so neither reading it nor writing the
    // defaults there can succeed. The start must still end with the defaults and leave the folder
    // in place.
    game.MakeDir("scripts/jukelo.ini");
    SimStartGraphics();
    ExpectSettings(DefaultSettings());
    EXPECT_TRUE(fs::is_directory(IniPath()));
}

class IniFileHeader : public PluginTest {
protected:
    // The Windows form of the path, with backslashes, as handed to IniFile. IniPath names the same
    // file for the test's own reads, so the two must be changed together.
    std::string HostPath() const { return game.str() + "\\scripts\\jukelo.ini"; }
    fs::path IniPath() const { return game.path() / "scripts" / "jukelo.ini"; }
};

TEST_F(IniFileHeader, DropsOldCommentsAndSeparatesSections) {
    game.WriteFile("scripts/jukelo.ini",
                   "; old header\r\n# old note\r\n[A]\r\nk=1\r\n\r\nm=2\r\n[B]\r\nn=3\r\n[C]");
    // Old comment lines go, the header's \n becomes \r\n, and the blank line inside [A] stays. [A]
    // follows the header directly, while [B] and [C] each get a blank line before them. The last
    // line had no line end and gains one.
    IniFile(HostPath().c_str()).PrependHeader("; one\n; two\n");
    EXPECT_EQ(FileBytes(IniPath()),
              "; one\r\n; two\r\n[A]\r\nk=1\r\n\r\nm=2\r\n\r\n[B]\r\nn=3\r\n\r\n[C]\r\n");
}

TEST_F(IniFileHeader, AHeaderWithoutAFinalNewlineGetsOne) {
    game.WriteFile("scripts/jukelo.ini", "[A]\n");
    IniFile(HostPath().c_str()).PrependHeader("; one");
    EXPECT_EQ(FileBytes(IniPath()), "; one\r\n[A]\r\n");
}

TEST_F(IniFileHeader, ALongLineStaysOneLine) {
    // Characters that would start a comment or a section sit where a reader
    // working in pieces of 511 would begin a new piece.
    std::string value(1100, 'x');
    // The two characters of "k=" shift the value, so index 509 is character 511 of the line and
    // index 1020 is character 1022, the starts of the second and third pieces. Taken for line
    // starts, the [ would gain a blank line before it and the ; would drop the rest as a comment.
    value[509] = '[';
    value[1020] = ';';
    const std::string line = "k=" + value;
    game.WriteFile("scripts/jukelo.ini", "[A]\r\n" + line + "\r\n[B]\r\n");
    IniFile(HostPath().c_str()).PrependHeader("; h\n");
    EXPECT_EQ(FileBytes(IniPath()), "; h\r\n[A]\r\n" + line + "\r\n\r\n[B]\r\n");
}

TEST_F(IniFileHeader, NoFileMeansNothingIsWritten) {
    // The folder is made so that a missing folder can't be the reason why no file appears.
    game.MakeDir("scripts");
    IniFile(HostPath().c_str()).PrependHeader("; h\n");
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(IniFileHeader, AnEmptyPathNamesNoFile) {
    const IniFile file("");
    EXPECT_FALSE(file.Exists());
    // Had this write landed anywhere the next read looks, that read would give 1. Getting the
    // fallback 7 shows that nothing was stored.
    file.WriteInt("S", "k", 1);
    EXPECT_EQ(file.ReadInt("S", "k", 7), 7);
    EXPECT_EQ(file.ReadFloat("S", "k", 2.5f), 2.5f);
}

}  // namespace
