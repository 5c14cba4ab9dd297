/*
 * Holds the settings record against default values written out by hand, both as it stood before
 * any test ran and after a reset from overwritten bytes, and checks that the key table describes
 * the record's layout without gaps. Values are compared by walking Defaults and SettingKeys with
 * one shared index, so both must keep the same order. A global environment copies the live
 * Settings into SettingsAtLoad early on, and the load test reads that copy because the fixtures
 * change the original.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/support/plugin_fixture.h"

namespace {

// Values left out of a row are zero: {34} holds 34, 0, 0, 0, and only as many as the key's type
// needs are compared.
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
    {"KEYBINDS", "RESCAN_STATIONS_KEY", {0}},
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
    {"COMMON_UI", "TRACK_CACHE", {1}},
    {"STATION_UI", "STATION_START_X", {72}},
    {"STATION_UI", "STATION_START_Y", {155}},
    {"STATION_UI", "STATION_LINE_GAP", {15}},
    {"STATION_UI", "STATION_TEXT_SCALE", {0.25f, 0.5f}},
    {"STATION_UI", "STATION_ITEM_HEIGHT", {10}},
    {"STATION_UI", "STATION_MAX_CHARS", {20}},
    {"STATION_UI", "FADE_OUT_MP3_STATION", {0}},
};

// The keys of the fields that differ from their defaults.
std::vector<std::string> FieldsOffTheirDefault(SettingsRecord& record) {
    std::vector<std::string> off;
    for (int i = 0; i < SettingCount; ++i) {
        const SettingKey& key = SettingKeys[i];
        const float* want = Defaults[i].values;
        bool same = true;
        // The key's type picks the C++ type the field is read as. A new SettingType needs its own
        // case, since same starts out true.
        switch (key.type) {
            case SettingType::Int:
                same = SettingField<int32_t>(record, key) == int32_t(want[0]);
                break;
            case SettingType::Float:
                // Exact comparison is meant: a default has to arrive unchanged, with no rounding
                // on the way.
                same = SettingField<float>(record, key) == want[0];
                break;
            case SettingType::Vec2: {
                const Vec2 v = SettingField<Vec2>(record, key);
                same = v.x == want[0] && v.y == want[1];
                break;
            }
            case SettingType::Rect: {
                const Rect r = SettingField<Rect>(record, key);
                same = r.left == want[0] && r.bottom == want[1] && r.right == want[2] &&
                       r.top == want[3];
                break;
            }
        }
        // The loop goes on after a mismatch, so one failure names all the wrong fields.
        if (!same) off.push_back(key.key);
    }
    return off;
}

void ExpectDefaults(SettingsRecord& record) {
    for (int i = 0; i < SettingCount; ++i) {
        EXPECT_STREQ(SettingKeys[i].section, Defaults[i].section);
        EXPECT_STREQ(SettingKeys[i].key, Defaults[i].key);
    }
    EXPECT_EQ(FieldsOffTheirDefault(record), std::vector<std::string>{});
}

// The record as the library's load left it, kept before the first test runs
// (every test's fixture sets the settings itself).
SettingsRecord SettingsAtLoad = {};

class KeepSettingsAtLoad : public ::testing::Environment {
public:
    void SetUp() override { SettingsAtLoad = Settings; }
};

// The call runs during static initialisation, which registers the environment before main starts
// the tests. GoogleTest owns the object and deletes it, so it must not be freed here.
[[maybe_unused]] ::testing::Environment* const keepSettingsAtLoad =
    ::testing::AddGlobalTestEnvironment(new KeepSettingsAtLoad);

TEST(SettingsLoad, EveryFieldHoldsItsDefaultAfterLoad) { ExpectDefaults(SettingsAtLoad); }

using SettingsDefaults = PluginTest;

TEST_F(SettingsDefaults, JukeloPosIsStoredLeftBottomRightTop) {
    EXPECT_EQ(Settings.JUKELO_POS.left, 20.0f);
    EXPECT_EQ(Settings.JUKELO_POS.bottom, 120.0f);
    EXPECT_EQ(Settings.JUKELO_POS.right, 200.0f);
    EXPECT_EQ(Settings.JUKELO_POS.top, 300.0f);
}

TEST_F(SettingsDefaults, ResetSettingsRestoresEveryField) {
    // Every int becomes 0x5A5A5A5A, which is no field's default, so a field the reset skips shows
    // up.
    std::memset(&Settings, 0x5A, sizeof Settings);
    ResetSettings();
    ExpectDefaults(Settings);
}

TEST(SettingsKeys, TableCoversTheRecordInStoredOrder) {
    // The sum of the sizes so far: after a first key of type Int, the second must lie at offset 4.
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
    // Equality here rules out padding at the end and a last field that has no key.
    EXPECT_EQ(expectedOffset, sizeof(SettingsRecord));
}

}  // namespace
