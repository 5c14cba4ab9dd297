// The plug-in, the previewer (jukelo-sim) and the installation check read one
// settings file to the same values: the file a first start writes, and a file
// that gives its keys by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "config/number_text.h"
#include "config/settings.h"
#include "config/settings_reload.h"
#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both sides of the comparison with the check are text, so a float has to match it character for
// character once FormatFixed2 has written it.
std::string Fixed2(float value) {
    char text[64];
    FormatFixed2(value, text, sizeof text);
    return text;
}

// A field as the check lists it.
std::string CheckText(const SettingsRecord& s, const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int:
            return std::to_string(SettingField<int32_t>(s, key));
        case SettingType::Float:
            return Fixed2(SettingField<float>(s, key));
        case SettingType::Vec2: {
            const Vec2 v = SettingField<Vec2>(s, key);
            return Fixed2(v.x) + " " + Fixed2(v.y);
        }
        case SettingType::Rect: {
            const Rect r = SettingField<Rect>(s, key);
            // The order counts here: left, top, right, bottom, parted by single spaces.
            // PreviewJson names the sides instead.
            return Fixed2(r.left) + " " + Fixed2(r.top) + " " + Fixed2(r.right) + " " +
                   Fixed2(r.bottom);
        }
    }
    // Reached only when key.type holds none of the four types above.
    return {};
}

// A field as the previewer's state gives it.
json PreviewJson(const SettingsRecord& s, const SettingKey& key) {
    // Widening a float to double is exact, so 12.5f becomes 12.5 and is compared with the
    // previewer's parsed number without any tolerance.
    auto number = [](float value) { return json(double(value)); };
    switch (key.type) {
        case SettingType::Int:
            return SettingField<int32_t>(s, key);
        case SettingType::Float:
            return number(SettingField<float>(s, key));
        case SettingType::Vec2: {
            const Vec2 v = SettingField<Vec2>(s, key);
            return json::array({number(v.x), number(v.y)});
        }
        case SettingType::Rect: {
            const Rect r = SettingField<Rect>(s, key);
            // Each inner pair starts with a string, so the library builds an object from the list;
            // objects compare by member name, whatever order the sides come in.
            return {{"left", number(r.left)},
                    {"bottom", number(r.bottom)},
                    {"right", number(r.right)},
                    {"top", number(r.top)}};
        }
    }
    return nullptr;
}

// A file that cannot be opened gives an empty string, on which the json::parse in
// ExpectProgramsRead throws, failing the test.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SettingsReadAlike : public PluginTest {
protected:
    // What the check and the previewer read from the game folder's file,
    // each against what the plug-in in this process read.
    void ExpectProgramsRead(const SettingsRecord& plugin) {
        const SimRun check = RunSim("", "check " + game.str() + " --json");
        // With exceptions off, bad JSON comes back as a discarded value. RunSim mixes stderr into
        // the output, so a stray message there also ends up at the next line, which prints it.
        const json report = json::parse(check.output, nullptr, false);
        // A failed ASSERT leaves this helper only; the calling test still goes on.
        ASSERT_FALSE(report.is_discarded()) << check.output;
        std::map<std::string, std::string> checked;
        // Flattens the report into key and value text. Lines without values are passed over, and a
        // key listed twice keeps its last value.
        for (const json& section : report["sections"])
            for (const json& line : section["lines"])
                if (line.contains("facts") && line["facts"].contains("values"))
                    for (const json& value : line["facts"]["values"])
                        checked[value["key"]] = value["value"];

        const TempDir out;
        const fs::path state = out.path() / "state.json";
        const SimRun preview =
            RunSim("", "--headless --frames 2 --game-dir " + game.str() + " --state-json " +
                           state.string());
        ASSERT_EQ(preview.status, 0) << preview.output;
        const json settings = json::parse(ReadText(state))["settings"];

        // Going through the whole key table also compares keys the settings file leaves out. A key
        // the check did not list reads as empty text and so differs from a number.
        for (const SettingKey& key : SettingKeys) {
            EXPECT_EQ(checked[key.key], CheckText(plugin, key)) << "check, " << key.key;
            EXPECT_EQ(settings[key.key], PreviewJson(plugin, key)) << "previewer, " << key.key;
        }
    }
};

TEST_F(SettingsReadAlike, TheFirstStartFileAndAFileOfKeyNames) {
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
    game.MakeDir("scripts");
    SimStartGraphics();  // writes the file with its comments
    ASSERT_TRUE(fs::is_regular_file(game.path() / "scripts" / "jukelo.ini"));
    // A copy, because LoadSettings below changes Settings and the fallback of LIST_SCROLL_UP is
    // compared with these values.
    const SettingsRecord firstStart = Settings;
    ExpectProgramsRead(firstStart);

    game.WriteFile("scripts/jukelo.ini",
                   "; my keys\r\n[KEYBINDS]\r\n; by name\r\nNEXT_TRACK=PageUp\r\n"
                   "PREVIOUS_TRACK=pgdn\r\nTOGGLE_SHUFFLE=q\r\nVOLUME_UP=keypad 8\r\n"
                   "VOLUME_DOWN=NUM2\r\nBROWSE_LIST=F5\r\nLIST_CHOOSE=Space\r\n"
                   "LIST_SCROLL_UP=nosuchkey\r\nRELOAD_CONFIG_KEY=right ctrl\r\n"
                   "[LIST_UI]\r\nLINE_GAP=12.5\r\n");
    LoadSettings();
    const SettingsRecord named = Settings;
    // The expected numbers are Windows virtual-key codes.
    EXPECT_EQ(named.NEXT_TRACK, 33);
    EXPECT_EQ(named.PREVIOUS_TRACK, 34);
    EXPECT_EQ(named.TOGGLE_SHUFFLE, 'Q');
    // Keypad digits count from 96, so 8 gives 104 and, below, NUM2 gives 98.
    EXPECT_EQ(named.VOLUME_UP, 104);
    EXPECT_EQ(named.VOLUME_DOWN, 98);
    EXPECT_EQ(named.BROWSE_LIST, 116);
    EXPECT_EQ(named.LIST_CHOOSE, 32);
    // An unknown key name leaves the value the first start had.
    EXPECT_EQ(named.LIST_SCROLL_UP, firstStart.LIST_SCROLL_UP);
    EXPECT_EQ(named.RELOAD_CONFIG_KEY, 163);
    // 12.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(named.LINE_GAP, 12.5f);
    ExpectProgramsRead(named);
}

}  // namespace
