#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sim/sim_keyboard.h"
#include "config/ini_file.h"
#include "config/ini_settings.h"
#include "config/settings.h"
#include "config/settings_reload.h"
#include "controls/key_dispatch.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

// Frames this far apart each look at the file: every step of a save is seen.
constexpr uint32_t LookMs = SettingsLookIntervalMs;

const std::string PlayersFile =
    "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=33.00\r\n"
    "[STATION_UI]\r\nSTATION_MAX_CHARS=12\r\n";

// What an editor leaves in the file at one moment of a save: its bytes, or
// none while it is deleted.
using FileState = std::optional<std::string>;

class SettingsReload : public PluginTest {
protected:
    fs::path IniPath() const { return game.path() / "scripts" / "jukelo.ini"; }

    // Puts the file into `state`, each change with a write time of its own
    // (an editor's steps may fall within one tick of the file system's clock).
    void Put(const FileState& state) {
        if (!state) {
            fs::remove(IniPath());
            return;
        }
        game.WriteFile("scripts/jukelo.ini", *state);
        fs::last_write_time(IniPath(), start + std::chrono::seconds(++changes));
    }

    void ExpectThePlayersValues() {
        EXPECT_EQ(Settings.RELOAD_CONFIG_KEY, -1);
        EXPECT_EQ(Settings.NEXT_TRACK, 39);
        EXPECT_EQ(Settings.LINE_GAP, 33.0f);
        EXPECT_EQ(Settings.STATION_MAX_CHARS, 12);
    }

    // One press of a key: down for a frame, up for the next.
    void PressKey(int32_t key) {
        SimSetKey(key, true);
        SimRunFrame(33);
        SimSetKey(key, false);
        SimRunFrame(33);
    }

    const fs::file_time_type start = fs::file_time_type::clock::now();
    int changes = 0;
};

// Twenty saves of the unchanged text, a frame landing in each of the
// editor's steps: reloading stays on with the player's values throughout,
// and nothing is written beside the editor's file.
TEST_F(SettingsReload, EditorSavesNeverSwitchReloadingOff) {
    const std::string half = PlayersFile.substr(0, PlayersFile.size() / 2);
    const struct {
        const char* how;
        std::vector<FileState> steps;
    } saves[] = {
        {"emptied, then written", {"", PlayersFile}},
        {"deleted, then made anew", {std::nullopt, PlayersFile}},
        {"written in two halves", {half, PlayersFile}},
        {"emptied, then written in two halves", {"", half, PlayersFile}},
        {"deleted, then written in two halves", {std::nullopt, half, PlayersFile}},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.how);
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        Put(PlayersFile);
        SimStartGraphics();
        ExpectThePlayersValues();
        for (int round = 0; round < 20; ++round) {
            for (const FileState& step : save.steps) {
                Put(step);
                SimRunFrame(LookMs);
                ExpectThePlayersValues();
                EXPECT_EQ(fs::exists(IniPath()), step.has_value()) << "round " << round;
            }
            SimRunFrames(2, LookMs);
        }
        ExpectThePlayersValues();
    }
}

// A save that ends in another text is taken once it has settled; one that
// stops at an empty file is not taken at all.
TEST_F(SettingsReload, ASettledFileIsTakenAndAnEmptyOneIsNot) {
    Put(PlayersFile);
    SimStartGraphics();
    Put("");
    SimRunFrames(5, LookMs);
    ExpectThePlayersValues();

    Put("[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n[LIST_UI]\r\nLINE_GAP=7\r\n");
    SimRunFrames(2, LookMs);
    EXPECT_EQ(Settings.LINE_GAP, 7.0f);
    EXPECT_EQ(Settings.NEXT_TRACK, 34) << "a key left out takes its default";
    EXPECT_EQ(Settings.RELOAD_CONFIG_KEY, -1);
}

// With its size and time as they were, the file is not read again: a frame
// of reloading looks at the stamp alone.
TEST_F(SettingsReload, AnUnchangedStampIsNotReadAgain) {
    Put(PlayersFile);
    SimStartGraphics();
    SimRunFrames(3, LookMs);
    const fs::file_time_type time = fs::last_write_time(IniPath());
    std::string sameSize = PlayersFile;
    sameSize.replace(sameSize.find("33.00"), 5, "44.00");
    game.WriteFile("scripts/jukelo.ini", sameSize);
    fs::last_write_time(IniPath(), time);
    SimRunFrames(3, LookMs);
    EXPECT_EQ(Settings.LINE_GAP, 33.0f);

    fs::last_write_time(IniPath(), time + std::chrono::seconds(1));
    SimRunFrames(2, LookMs);
    EXPECT_EQ(Settings.LINE_GAP, 44.0f);
}

// The reload key finds the file empty or gone: the settings stay, and the
// file is not written.
TEST_F(SettingsReload, TheReloadKeyKeepsTheSettingsOnAnEmptyOrMissingFile) {
    const std::string text = "[KEYBINDS]\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=33\r\n";
    for (const FileState& state : {FileState(""), FileState(std::nullopt)}) {
        SCOPED_TRACE(state ? "empty" : "missing");
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        Put(text);
        SimStartGraphics();
        Put(state);
        SimSetKey(162, true);
        SimRunFrame(33);  // a key press reloads at once
        ReleaseKeyLatches();
        SimSetKey(162, false);
        EXPECT_EQ(Settings.NEXT_TRACK, 39);
        EXPECT_EQ(Settings.LINE_GAP, 33.0f);
        EXPECT_EQ(fs::exists(IniPath()), state.has_value());
        if (state) {
            EXPECT_EQ(fs::file_size(IniPath()), 0u);
        }
    }
}

// The player's text with other values in the same number of bytes: only the
// bytes themselves tell the two apart, not the length.
std::string OtherValuesOfTheSameLength(std::string text) {
    const std::pair<const char*, const char*> changes[] = {
        {"NEXT_TRACK=39", "NEXT_TRACK=37"},
        {"LINE_GAP=33.00", "LINE_GAP=44.00"},
        {"STATION_MAX_CHARS=12", "STATION_MAX_CHARS=15"},
    };
    for (const auto& [from, to] : changes) text.replace(text.find(from), std::string(from).size(), to);
    return text;
}

// A save lands while a reload reads the keys: the first key is read from the
// old text, the others from the new one of the same length. That mix is not
// taken; the new text is, once two reads agree on it: at the next press of the
// reload key, or at the next look when every frame reloads.
TEST_F(SettingsReload, ASaveWhileTheKeysAreReadKeepsTheOldSettingsUntilItSettles) {
    const struct {
        int32_t reloadKey;
        const char* text;
    } rows[] = {{162, "162"}, {-1, "-1"}};
    for (const auto& [reloadKey, keyText] : rows) {
        SCOPED_TRACE(reloadKey == -1 ? "reloading at every frame" : "at the reload key");
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        std::string before = PlayersFile;
        before.replace(before.find("=-1") + 1, 2, keyText);  // the reload key's value
        const std::string after = OtherValuesOfTheSameLength(before);
        ASSERT_EQ(after.size(), before.size());
        Put(before);
        SimStartGraphics();
        ASSERT_EQ(Settings.RELOAD_CONFIG_KEY, reloadKey);

        struct Save {
            std::function<void()> write;
            bool done = false;
        } save{[&] { Put(after); }};
        SetIniReadHookForTests(
            1,
            [](void* context) {
                auto* save = static_cast<Save*>(context);
                save->write();
                save->done = true;
            },
            &save);
        if (reloadKey == -1) {
            Put(before);  // the same bytes at a new time: read, then read again a frame later
            for (int frame = 0; frame < 4 && !save.done; ++frame) SimRunFrame(LookMs);
        } else {
            PressKey(reloadKey);
        }
        SetIniReadHookForTests(0, nullptr, nullptr);
        ASSERT_TRUE(save.done) << "no reload read the keys";
        EXPECT_EQ(Settings.NEXT_TRACK, 39);
        EXPECT_EQ(Settings.LINE_GAP, 33.0f);
        EXPECT_EQ(Settings.STATION_MAX_CHARS, 12);

        if (reloadKey == -1)
            SimRunFrames(2, LookMs);
        else
            PressKey(reloadKey);
        EXPECT_EQ(Settings.NEXT_TRACK, 37);
        EXPECT_EQ(Settings.LINE_GAP, 44.0f);
        EXPECT_EQ(Settings.STATION_MAX_CHARS, 15);
    }
}

// Between looks a frame costs nothing: a file changed just after a look is
// not read in the frames of the next half second, and is taken once looks at
// it have seen it settled.
TEST_F(SettingsReload, AChangeWaitsForTheNextLook) {
    Put(PlayersFile);
    SimStartGraphics();
    SimRunFrame(LookMs);  // a look
    std::string changed = PlayersFile;
    changed.replace(changed.find("33.00"), 5, "7.5");
    Put(changed);
    for (int frame = 0; frame < 5; ++frame) {
        SimRunFrame(33);
        EXPECT_EQ(Settings.LINE_GAP, 33.0f) << "frame " << frame;
    }
    SimRunFrames(2, LookMs);
    EXPECT_EQ(Settings.LINE_GAP, 7.5f);
}

}  // namespace
