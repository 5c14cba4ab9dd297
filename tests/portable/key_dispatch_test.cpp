/*
 * Drives the key poll against a simulated keyboard and checks what it changes in Player, Settings
 * and the host's values. A command fires on the poll that first finds its key down and sets that
 * key's latch; a later poll that finds the key up releases the latch, which is why Tap takes two
 * polls. While the list is open its own keys are handled and the player keys wait. The same
 * expectations hold for both ways of reading the keyboard, chosen by the test parameter. The
 * recorder's counters are globals, so SetUp resets them before each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "backends/sim/sim_keyboard.h"
#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "tests/support/plugin_fixture.h"

namespace {

// Windows virtual-key codes. The cases count on the default settings binding them to the list,
// shuffle, track and volume commands.
constexpr int32_t KeyL = 76;
constexpr int32_t KeyS = 83;
constexpr int32_t PageUp = 33;
constexpr int32_t PageDown = 34;
constexpr int32_t KeypadPlus = 107;
constexpr int32_t KeypadMinus = 109;

// What the stream's volume function was told.
int volumeCalls = 0;
// -1 lies outside the volumes 0 to 127 reached here, so a call that was not made cannot pass for a
// real one.
int32_t lastVolume = -1;
void JK_STDCALL RecordVolume(StreamHandle, int32_t volume) {
    ++volumeCalls;
    lastVolume = volume;
}

// Report every key as held down, asked alone or all at once.
int16_t JK_STDCALL EveryKeyDown(int32_t) { return int16_t(0x8000); }
// A key that is down has the top bit set: 0x80 in the array's bytes, 0x8000 in the single key's
// answer. The non-zero return reports success.
int32_t JK_STDCALL EveryKeyDownAtOnce(uint8_t* keys) {
    for (int key = 0; key < 256; ++key) keys[key] = 0x80;
    return 1;
}

int keyStateAsks = 0;
int16_t JK_STDCALL CountingKeyState(int32_t code) {
    ++keyStateAsks;
    return SimGetKeyState(code);
}

// Every case runs twice: with the frame's one reading of the whole keyboard,
// and where that function is missing, with each key asked alone.
class KeyDispatch : public PluginTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        volumeCalls = 0;
        lastVolume = -1;
        // Removed before the first poll, so that poll's lookup finds no whole-keyboard function
        // and has to ask key by key.
        if (!WholeKeyboard()) SimRemoveExport("user32.dll", "GetKeyboardState");
    }

    bool WholeKeyboard() const { return GetParam(); }
    // Sets the function pointers directly, bypassing the lookup. The whole-keyboard pointer is
    // left alone in the key-by-key run, which would otherwise no longer test that path.
    void HoldEveryKey() {
        Player.keyStateFunction = EveryKeyDown;
        if (WholeKeyboard()) Player.keyboardStateFunction = EveryKeyDownAtOnce;
    }

    // The key poll of one processed frame.
    void Poll() { PollKeys(); }
    void Hold(int32_t code) { SimSetKey(code, true); }
    void Let(int32_t code) { SimSetKey(code, false); }
    // Press and release over two frames.
    void Tap(int32_t code) {
        Hold(code);
        Poll();
        Let(code);
        Poll();
    }

    // Three folder stations, the first current with five tracks, track 1 playing.
    void ThreeFolderStations() {
        Player.folderCount = 3;
        Player.currentStation = 0;
        HostUserTrackCount() = 5;
        HostUserTrackIndex() = 1;
    }

    void OpenStreamWithVolumeRecorder() {
        // Only a non-null address is needed, as the recorder ignores the handle. Being static, the
        // object outlives the case.
        static int streamObject;
        Player.stream = reinterpret_cast<StreamHandle>(&streamObject);
        Player.streamApi.AIL_set_stream_volume = RecordVolume;
    }
};

TEST_P(KeyDispatch, AHeldKeyGivesOneCommand) {
    Hold(KeypadPlus);
    // A hundred polls with the key down give one step, 64 to 66. Only the poll after Let re-arms
    // the key, so the next press gives 68.
    for (int frame = 0; frame < 100; ++frame) Poll();
    EXPECT_EQ(Player.volume, 66);
    Let(KeypadPlus);
    Poll();
    EXPECT_EQ(Player.volume, 66);
    Hold(KeypadPlus);
    Poll();
    Poll();
    EXPECT_EQ(Player.volume, 68);
}

TEST_P(KeyDispatch, PageKeysStepTheTrack) {
    // Neither command writes 5, so a poll that ignored the key would show.
    Player.trackStep = 5;
    Tap(PageDown);
    EXPECT_EQ(Player.trackStep, 1);
    Tap(PageUp);
    EXPECT_EQ(Player.trackStep, -1);
}

TEST_P(KeyDispatch, VolumeWalksToItsBoundsAndIsAppliedOnEveryPress) {
    OpenStreamWithVolumeRecorder();
    struct Step {
        int32_t key;
        int presses;
        int32_t volume;
    };
    // From 64: 31 presses up give 126, the next 127, and it stays there;
    // from 127 down by 2 to 1, then 0, and it stays there.
    const Step walk[] = {
        {KeypadPlus, 31, 126}, {KeypadPlus, 1, 127}, {KeypadPlus, 3, 127}, {KeypadMinus, 1, 125},
        {KeypadMinus, 62, 1},  {KeypadMinus, 1, 0},  {KeypadMinus, 2, 0},  {KeypadPlus, 1, 2},
    };
    // Counts presses over the whole walk, 102 in the end. Presses at a bound count too: the stream
    // is told the volume even when it does not change.
    int presses = 0;
    for (const Step& step : walk) {
        for (int i = 0; i < step.presses; ++i) Tap(step.key);
        presses += step.presses;
        EXPECT_EQ(Player.volume, step.volume) << "after " << presses << " presses";
        EXPECT_EQ(lastVolume, step.volume);
        EXPECT_EQ(volumeCalls, presses);
    }
}

TEST_P(KeyDispatch, VolumeWithoutAStreamOrItsFunctionOnlyChangesTheValue) {
    Player.streamApi.AIL_set_stream_volume = RecordVolume;
    Tap(KeypadPlus);
    EXPECT_EQ(Player.volume, 66);
    OpenStreamWithVolumeRecorder();
    // Must follow the helper, which installs the recorder. The first half had a function but no
    // stream; this half has a stream but no function.
    Player.streamApi.AIL_set_stream_volume = nullptr;
    Tap(KeypadMinus);
    EXPECT_EQ(Player.volume, 64);
    EXPECT_EQ(volumeCalls, 0);
}

TEST_P(KeyDispatch, ListKeyOpensOnThePlayingTrackAndClosesAtOnce) {
    ThreeFolderStations();
    HostUserTrackIndex() = 3;
    // Left as if a fade were half done, so opening has to overwrite both values.
    Player.listFade = 12.0f;
    Player.listFadeStep = -20.0f;
    Tap(KeyL);
    EXPECT_TRUE(Player.listMode);
    EXPECT_EQ(Player.listCursor, 3);
    EXPECT_EQ(Player.listFade, 255.0f);
    EXPECT_EQ(Player.listFadeStep, 0.0f);

    Tap(KeyL);
    EXPECT_FALSE(Player.listMode);
}

TEST_P(KeyDispatch, CursorStaysWithinTheList) {
    ThreeFolderStations();  // five tracks, cursor opens on track 1
    Tap(KeyL);
    // 38 and 40 are the up and down arrows. From track 1 the first press reaches 0 and the second
    // stays there; of the six presses down, four reach 4, the last of five tracks.
    Tap(38);
    Tap(38);
    EXPECT_EQ(Player.listCursor, 0);
    for (int i = 0; i < 6; ++i) Tap(40);
    EXPECT_EQ(Player.listCursor, 4);

    // No tracks: the cursor can reach 0 but never move down.
    HostUserTrackCount() = 0;
    Player.listCursor = 2;
    for (int i = 0; i < 3; ++i) Tap(38);
    Tap(40);
    EXPECT_EQ(Player.listCursor, 0);
}

TEST_P(KeyDispatch, ConfiguredListKeysWorkBesideTheArrows) {
    ThreeFolderStations();
    Settings.LIST_SCROLL_UP = 'W';
    Settings.LIST_SCROLL_DOWN = 'X';
    Settings.LIST_CHOOSE = 'C';
    Tap(KeyL);
    // The cursor goes from 1 to 2, 3 and back to 2, which is the track then chosen.
    Tap('X');
    Tap('X');
    Tap('W');
    EXPECT_EQ(Player.listCursor, 2);
    Tap('C');
    EXPECT_EQ(HostUserTrackIndex(), 2);
    EXPECT_EQ(Player.listFadeStep, -20.0f);
}

TEST_P(KeyDispatch, EnterInTheOpenListChoosesOnce) {
    ThreeFolderStations();
    Tap(KeyL);
    Tap(40);
    Tap(40);
    Hold(13);  // Enter is both the chooser setting and the fixed key
    Poll();
    EXPECT_EQ(HostUserTrackIndex(), 3);
    EXPECT_EQ(Player.listFadeStep, -20.0f);
    EXPECT_TRUE(Player.listMode) << "the display closes the list when the fade has run out";

    // Still held while the cursor moves on: no second choose.
    Tap(40);
    Poll();
    EXPECT_EQ(Player.listCursor, 4);
    EXPECT_EQ(HostUserTrackIndex(), 3);
}

TEST_P(KeyDispatch, ListKeyAndEnterInOneFrameOpenAndChoose) {
    ThreeFolderStations();
    Hold(KeyL);
    Hold(13);
    // The list key has to be handled before Enter within the one poll. Opening writes a fade step
    // of 0 and choosing then writes -20; the other order would leave 0.
    Poll();
    EXPECT_TRUE(Player.listMode);
    EXPECT_EQ(Player.listCursor, 1);
    EXPECT_EQ(Player.listFade, 255.0f);
    EXPECT_EQ(Player.listFadeStep, -20.0f);
}

TEST_P(KeyDispatch, ChoosingWhileNoFolderStationIsCurrentOnlyFadesTheList) {
    ThreeFolderStations();
    // Three folder stations take indices 0 to 2, so 3 is the first index past them.
    Player.currentStation = 3;  // the first radio station
    Tap(KeyL);
    Tap(40);
    Tap(13);
    EXPECT_EQ(Player.listCursor, 2);
    EXPECT_EQ(HostUserTrackIndex(), 1);
    EXPECT_EQ(Player.listFadeStep, -20.0f);
}

TEST_P(KeyDispatch, WhileTheListFadesListKeysWorkAndPlayerKeysDoNot) {
    ThreeFolderStations();
    Tap(KeyL);
    Tap(13);
    ASSERT_EQ(Player.listFadeStep, -20.0f);
    // A handled command other than a track step leaves the step at 0. The cursor key turns 5 into
    // 0, and PageDown would have made it 1.
    Player.trackStep = 5;
    Tap(40);
    Tap(KeypadPlus);
    Tap(PageDown);
    Tap(KeyS);
    EXPECT_EQ(Player.listCursor, 2);
    EXPECT_EQ(Player.volume, 64);
    EXPECT_EQ(Player.trackStep, 0) << "only the cursor key was handled";
    EXPECT_FALSE(Player.stations[0].shuffle);

    // Opening again restarts at full opacity.
    Tap(KeyL);
    Tap(KeyL);
    EXPECT_TRUE(Player.listMode);
    EXPECT_EQ(Player.listFade, 255.0f);
    EXPECT_EQ(Player.listFadeStep, 0.0f);
}

TEST_P(KeyDispatch, AKeyHeldWhileTheListWasOpenFiresWhenItCloses) {
    Tap(KeyL);
    Hold(KeypadPlus);
    Hold(50);  // digit 2
    Poll();
    Poll();
    EXPECT_EQ(Player.volume, 64);
    // A key that is not asked is not latched, although it is down. That is what lets it fire once
    // the list closes.
    EXPECT_EQ(Player.keyLatch[50], 0);

    Tap(KeyL);  // closes; the held keys are asked in the same frame
    EXPECT_EQ(Player.volume, 66);
    EXPECT_EQ(Player.keyLatch[50], 1);
    Poll();
    EXPECT_EQ(Player.volume, 66);
}

TEST_P(KeyDispatch, AKeyHeldFromBeforeTheListOpenedDoesNotFireAgain) {
    Hold(KeypadPlus);
    Poll();
    ASSERT_EQ(Player.volume, 66);
    // The latch set before opening survives, because the key is never seen up. Closing the list
    // therefore finds it already used.
    Tap(KeyL);
    Poll();
    Tap(KeyL);
    Poll();
    EXPECT_EQ(Player.volume, 66);
}

TEST_P(KeyDispatch, ShuffleFlipsOnlyTheCurrentFolderStation) {
    ThreeFolderStations();
    Player.currentStation = 1;
    Tap(KeyS);
    EXPECT_TRUE(Player.stations[1].shuffle);
    EXPECT_FALSE(Player.stations[0].shuffle);
    Tap(KeyS);
    EXPECT_FALSE(Player.stations[1].shuffle);

    // With three folder stations the nine radio stations take 3 to 11, and Radio Off is 12.
    for (int32_t station : {3, 12}) {  // a radio station, Radio Off
        Player.currentStation = station;
        Tap(KeyS);
        for (const FolderStation& slot : Player.stations) EXPECT_FALSE(slot.shuffle) << station;
    }
}

TEST_P(KeyDispatch, ASettingEqualToADigitActsAsTheDigit) {
    ThreeFolderStations();
    Settings.TOGGLE_SHUFFLE = 49;
    Tap(49);
    EXPECT_FALSE(Player.stations[0].shuffle);
    EXPECT_EQ(Player.keyLatch[49], 0);  // released again after the tap
}

TEST_P(KeyDispatch, ControlsDisabledFollowsTheListOnlyWhenTheToggleIsSet) {
    struct Case {
        int32_t toggle;
        uint8_t whileOpen;
        uint8_t afterClose;
    };
    // A non-zero toggle writes 1 on opening and 0 on closing, not its own value, as 7 shows. With
    // 0 the host's 9 is left untouched.
    const Case cases[] = {{1, 1, 0}, {7, 1, 0}, {0, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Settings.CONTROL_DISABLE_TOGGLE = c.toggle;
        Player.listMode = false;
        HostControlsDisabled() = 9;
        Tap(KeyL);
        EXPECT_EQ(HostControlsDisabled(), c.whileOpen);
        Tap(KeyL);
        EXPECT_EQ(HostControlsDisabled(), c.afterClose);
    }
}

TEST_P(KeyDispatch, CodesOutsideOneTo255NeverFire) {
    HoldEveryKey();
    // 256 + 76 would turn into the list key if narrowed to a byte. Each code is asked twice, and
    // none may set a latch.
    for (int32_t code : {0, -1, -76, 256, 256 + 76, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(KeyPressed(code));
        EXPECT_FALSE(KeyPressed(code));
    }
    for (uint8_t latch : Player.keyLatch) EXPECT_EQ(latch, 0);
    // Both ends of the range are valid. They are asked after the latch check because they set
    // latches themselves.
    EXPECT_TRUE(KeyPressed(255));
    EXPECT_TRUE(KeyPressed(1));
}

TEST_P(KeyDispatch, SettingsOutsideOneTo255CommandNothing) {
    for (int32_t code : {0, -1, 256 + KeypadPlus}) {
        SCOPED_TRACE(code);
        // Clears the latches of the round before; volume down, still latched, would otherwise not
        // act again.
        ResetPluginToLoaded();
        // Every key is held; every command key but volume down has the odd code.
        for (int32_t* key : {&Settings.NEXT_TRACK, &Settings.PREVIOUS_TRACK,
                             &Settings.TOGGLE_SHUFFLE, &Settings.VOLUME_UP, &Settings.BROWSE_LIST})
            *key = code;
        // Needed in each round, since the reset also puts the function pointers back to their load
        // values.
        HoldEveryKey();
        Player.trackStep = 5;
        Poll();
        Poll();
        EXPECT_FALSE(Player.listMode);
        EXPECT_EQ(Player.volume, 62) << "only volume down acts, once";
        EXPECT_EQ(Player.trackStep, 0) << "no track step command";
    }
}

TEST_P(KeyDispatch, WithoutTheKeyStateFunctionsNothingFiresAndEveryLatchIsReleased) {
    // Starting from 1 tells a released latch from one that was never touched.
    std::fill(std::begin(Player.keyLatch), std::end(Player.keyLatch), uint8_t(1));
    SimRemoveExport("user32.dll", "GetKeyState");
    SimRemoveExport("user32.dll", "GetKeyboardState");
    Hold(KeyL);
    Hold(KeypadPlus);
    Poll();
    EXPECT_FALSE(Player.listMode);
    EXPECT_EQ(Player.volume, 64);
    // The keys polled under the default settings. With no way to read them they count as up, so
    // their latches fall from 1 to 0.
    const int32_t listed[] = {76,  13, 38, 40, 37, 39, 33, 34, 83, 107, 109,
                              162, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int32_t code : listed) EXPECT_EQ(Player.keyLatch[code], 0) << code;
    EXPECT_EQ(Player.keyLatch[65], 1) << "a key no poll asks is left alone";
    EXPECT_EQ(Player.keyStateFunction, nullptr);
    EXPECT_EQ(Player.keyboardStateFunction, nullptr);
}

TEST_P(KeyDispatch, TheKeyStateFunctionIsLookedUpAgainUntilFoundAndNeverLoaded) {
    SimFindModule("user32.dll")->loaded = false;
    Hold(KeypadPlus);
    Poll();
    EXPECT_EQ(Player.volume, 64);
    EXPECT_FALSE(SimFindModule("user32.dll")->loaded);

    SimFindModule("user32.dll")->loaded = true;
    // The press missed by the first poll set no latch, so the key, still held, fires as soon as
    // the lookup succeeds.
    Poll();
    EXPECT_EQ(Player.volume, 66);
    if (WholeKeyboard()) {
        EXPECT_EQ(Player.keyboardStateFunction, &SimGetKeyboardState);
    } else {
        EXPECT_EQ(Player.keyStateFunction, &SimGetKeyState);
    }
}

// One reading of the whole keyboard per poll and no key asked alone; where
// that reading is missing, at most the keys the poll and its release pass ask.
TEST_P(KeyDispatch, OnePollAsksAtMostItsShareOfKeys) {
    Player.keyStateFunction = CountingKeyState;
    for (bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen);
        if (listOpen) Tap(KeyL);
        // Opening the list takes two polls of its own, so the counts start after it.
        keyStateAsks = 0;
        Sim().keyboardStateCalls = 0;
        Poll();
        EXPECT_EQ(Sim().keyboardStateCalls, WholeKeyboard() ? 1 : 0);
        if (WholeKeyboard()) {
            EXPECT_EQ(keyStateAsks, 0);
        } else {
            // 9 keys with the list open or 15 with it closed, plus 24 for the release pass: at
            // most 33 or 39.
            EXPECT_LE(keyStateAsks, (listOpen ? 9 : 15) + 24);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KeyReads, KeyDispatch, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WholeKeyboard" : "KeyByKey";
                         });

}  // namespace
