// An editor that saves the settings "as UTF-8" puts a byte-order mark in
// front of the first line, and the profile reader then loses the section
// that line opens (config/settings_lines.h). A reload of such a file would put
// that section's settings back to their defaults, the reload key among them:
// it keeps the settings the plug-in has instead, until the file is saved
// without the mark.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "backends/sim/sim_keyboard.h"
#include "config/settings.h"
#include "config/settings_reload.h"
#include "controls/key_dispatch.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Mark = "\xEF\xBB\xBF";

std::string SettingsText(int32_t reloadKey, const std::string& lineGap) {
    return "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=" + std::to_string(reloadKey) +
           "\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=" + lineGap + "\r\n";
}

class SettingsReloadMark : public PluginTest {
protected:
    void Save(const std::string& text) {
        game.WriteFile("scripts/jukelo.ini", text);
        fs::last_write_time(game.path() / "scripts" / "jukelo.ini",
                            start + std::chrono::seconds(++saves));
    }
    // A frame in which the reload runs: a look for the live reload, a press
    // of the reload key otherwise.
    void Reload(int32_t reloadKey) {
        if (reloadKey == -1) {
            SimRunFrames(3, SettingsLookIntervalMs);
            return;
        }
        SimSetKey(reloadKey, true);
        SimRunFrame(33);
        SimSetKey(reloadKey, false);
        SimRunFrame(33);
    }
    const fs::file_time_type start = fs::file_time_type::clock::now();
    int saves = 0;
};

TEST_F(SettingsReloadMark, AReloadThatWouldLoseASectionToTheMarkKeepsTheSettings) {
    for (const int32_t reloadKey : {-1, 162}) {
        SCOPED_TRACE(reloadKey == -1 ? "live reload" : "reload key");
        ResetPluginToLoaded();
        StartHost(SimConfig{});
        Save(SettingsText(reloadKey, "33"));
        SimStartGraphics();
        ASSERT_EQ(Settings.RELOAD_CONFIG_KEY, reloadKey);

        Save(Mark + SettingsText(reloadKey, "44"));
        Reload(reloadKey);
        EXPECT_EQ(Settings.RELOAD_CONFIG_KEY, reloadKey) << "the reload mode stays";
        EXPECT_EQ(Settings.NEXT_TRACK, 39);
        EXPECT_EQ(Settings.LINE_GAP, 33.0f) << "the file is not taken in part";

        // Saved again without the mark, the file is taken.
        Save(SettingsText(reloadKey, "55"));
        Reload(reloadKey);
        EXPECT_EQ(Settings.LINE_GAP, 55.0f);
        EXPECT_EQ(Settings.RELOAD_CONFIG_KEY, reloadKey);
    }
}

// A mark in front of a comment hides nothing: the file is taken.
TEST_F(SettingsReloadMark, AMarkBeforeACommentHidesNothing) {
    Save(SettingsText(-1, "33"));
    SimStartGraphics();
    Save(Mark + std::string("; my settings\r\n") + SettingsText(-1, "44"));
    Reload(-1);
    EXPECT_EQ(Settings.LINE_GAP, 44.0f);
    EXPECT_EQ(Settings.NEXT_TRACK, 39);
}

}  // namespace
