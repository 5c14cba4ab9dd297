#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "config/settings_notes.h"
#include "controls/key_label.h"

namespace {

int32_t CodeOf(const std::string& name) { return KeyCodeOfName(name.data(), name.size()); }

// Every key the hints or the settings file's comments can name is read back
// as that key: two keys sharing a name, or a name the reader does not take,
// would bind the wrong key.
TEST(KeyNames, EveryLabelAndSpokenNameReadsBackAsItsKey) {
    for (int32_t code = 1; code <= 255; ++code) {
        if (code >= '0' && code <= '9') continue;  // a digit alone is a number in a setting
        char label[32];
        char spoken[32];
        KeyLabel(code, label, sizeof label);
        KeySpokenName(code, spoken, sizeof spoken);
        EXPECT_EQ(CodeOf(label), code) << label;
        EXPECT_EQ(CodeOf(spoken), code) << spoken;
    }
}

TEST(KeyNames, NamesAsAPlayerTypesThem) {
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"PageDown", 34},   {"page down", 34}, {"PGDN", 34},     {" pgdn ", 34},   {"s", 'S'},
        {"F5", 116},        {"f24", 135},      {"NUM+", 107},    {"Keypad +", 107}, {"keypad3", 99},
        {"left ctrl", 162}, {"LCTRL", 162},    {"Enter", 13},    {"RET", 13},      {"KEY193", 193},
        {"key 193", 193},   {"F25", -1},       {"KEY256", -1},   {"PageDwn", -1},  {"", -1},
        {"SS", -1},         {"NUM10", -1},     {"Space bar", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeOf(c.name), c.code) << '"' << c.name << '"';
}

// A name stands in a key setting's value only where a number does not.
TEST(KeyNames, AValueIsANameUnlessItStartsAsANumber) {
    const struct {
        const char* value;
        bool name;
        int32_t code;
    } cases[] = {
        {"PGDN", true, 34}, {"  Page Down", true, 34}, {"nosuchkey", true, -1},
        {"34", false, 0},   {"-1", false, 0},          {"+5", false, 0},
        {"", false, 0},     {"   ", false, 0},
    };
    for (const auto& c : cases) {
        int32_t code = 0;
        EXPECT_EQ(ReadKeyName(c.value, &code), c.name) << '"' << c.value << '"';
        if (c.name) {
            EXPECT_EQ(code, c.code) << c.value;
        }
    }
}

// Every setting says what it does in a new file, and no note could turn its
// comment line into something a profile reader takes for a key or a section.
TEST(KeyNames, EverySettingHasANoteThatStaysAComment) {
    ResetSettings();
    for (const SettingKey& key : SettingKeys) {
        ASSERT_NE(FindSettingNote(key), nullptr) << key.key;
        char line[256];
        SettingCommentLine(key, Settings, line, sizeof line);
        EXPECT_EQ(line[0], ';') << key.key;
        EXPECT_EQ(std::strchr(line, '='), nullptr) << line;
        EXPECT_EQ(IsKeyCodeSetting(key), FindSettingNote(key)->use == SettingUse::KeyCode);
    }
}

}  // namespace
