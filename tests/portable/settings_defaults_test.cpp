#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "tests/support/plugin_fixture.h"

namespace {

struct Expected {
    const char* section;
    const char* key;
    float values[4];  // ints and floats use values[0]; Vec2 x, y; Rect left, bottom, right, top
};

// Every field in record order with its default.
const Expected Defaults[SettingCount] = {
    {"KEYBINDS", "NEXT_TRACK", {34}},
    {"KEYBINDS", "PREVIOUS_TRACK", {33}},
    {"KEYBINDS", "TOGGLE_SHUFFLE", {83}},
    {"KEYBINDS", "VOLUME_UP", {107}},
    {"KEYBINDS", "VOLUME_DOWN", {109}},
    {"KEYBINDS", "BROWSE_LIST", {76}},
    {"KEYBINDS", "LIST_SCROLL_UP", {38}},
    {"KEYBINDS", "LIST_SCROLL_DOWN", {40}},
    {"KEYBINDS", "LIST_CHOOSE", {13}},
    {"KEYBINDS", "RELOAD_CONFIG_KEY", {162}},
    {"KEYBINDS", "CONTROL_DISABLE_TOGGLE", {1}},
    {"LIST_UI", "LIST_START_X", {25}},
    {"LIST_UI", "LIST_START_Y", {265}},
    {"LIST_UI", "LINE_GAP", {15}},
    {"LIST_UI", "TEXT_SCALE", {0.25f, 0.5f}},
    {"LIST_UI", "LIST_ITEM_HEIGHT", {10}},
    {"LIST_UI", "LIST_MAX_CHARS", {35}},
    {"COMMON_UI", "JUKELO_POS", {20, 120, 200, 300}},
    {"COMMON_UI", "JUKELO_OFFSET", {-5, -50}},
    {"COMMON_UI", "ITEM_PADDING_X", {2}},
    {"COMMON_UI", "ITEM_PADDING_Y", {2}},
    {"COMMON_UI", "TEXT_SCROLL_SPEED", {8}},
    {"COMMON_UI", "HELPER_TEXT_OFFSET", {9, -65}},
    {"STATION_UI", "STATION_START_X", {72}},
    {"STATION_UI", "STATION_START_Y", {155}},
    {"STATION_UI", "STATION_LINE_GAP", {15}},
    {"STATION_UI", "STATION_TEXT_SCALE", {0.25f, 0.5f}},
    {"STATION_UI", "STATION_ITEM_HEIGHT", {10}},
    {"STATION_UI", "STATION_MAX_CHARS", {20}},
    {"STATION_UI", "FADE_OUT_MP3_STATION", {0}},
};

void ExpectDefaults(SettingsRecord& record) {
    for (int i = 0; i < SettingCount; ++i) {
        const SettingKey& key = SettingKeys[i];
        const Expected& want = Defaults[i];
        SCOPED_TRACE(want.key);
        EXPECT_STREQ(key.section, want.section);
        EXPECT_STREQ(key.key, want.key);
        switch (key.type) {
            case SettingType::Int:
                EXPECT_EQ(SettingField<int32_t>(record, key), int32_t(want.values[0]));
                break;
            case SettingType::Float:
                EXPECT_EQ(SettingField<float>(record, key), want.values[0]);
                break;
            case SettingType::Vec2: {
                const Vec2 v = SettingField<Vec2>(record, key);
                EXPECT_EQ(v.x, want.values[0]);
                EXPECT_EQ(v.y, want.values[1]);
                break;
            }
            case SettingType::Rect: {
                const Rect r = SettingField<Rect>(record, key);
                EXPECT_EQ(r.left, want.values[0]);
                EXPECT_EQ(r.bottom, want.values[1]);
                EXPECT_EQ(r.right, want.values[2]);
                EXPECT_EQ(r.top, want.values[3]);
                break;
            }
        }
    }
}

using SettingsDefaults = PluginTest;

TEST_F(SettingsDefaults, EveryFieldHoldsItsDefaultAfterLoad) {
    ExpectDefaults(Settings);
}

TEST_F(SettingsDefaults, JukeloPosIsStoredLeftBottomRightTop) {
    EXPECT_EQ(Settings.JUKELO_POS.left, 20.0f);
    EXPECT_EQ(Settings.JUKELO_POS.bottom, 120.0f);
    EXPECT_EQ(Settings.JUKELO_POS.right, 200.0f);
    EXPECT_EQ(Settings.JUKELO_POS.top, 300.0f);
}

TEST_F(SettingsDefaults, ResetSettingsRestoresEveryField) {
    std::memset(&Settings, 0x5A, sizeof Settings);
    ResetSettings();
    ExpectDefaults(Settings);
}

TEST(SettingsKeys, TableCoversTheRecordInStoredOrder) {
    size_t expectedOffset = 0;
    for (const SettingKey& key : SettingKeys) {
        SCOPED_TRACE(key.key);
        EXPECT_EQ(key.offset, expectedOffset);
        switch (key.type) {
            case SettingType::Int: expectedOffset += sizeof(int32_t); break;
            case SettingType::Float: expectedOffset += sizeof(float); break;
            case SettingType::Vec2: expectedOffset += sizeof(Vec2); break;
            case SettingType::Rect: expectedOffset += sizeof(Rect); break;
        }
    }
    EXPECT_EQ(expectedOffset, sizeof(SettingsRecord));
}

}  // namespace
