#pragma once

#include <cstddef>
#include <cstdint>

struct Vec2 {
    float x;
    float y;
};

// Stored left, bottom, right, top (the host's rectangle order); the INI text
// lists the edges left, top, right, bottom.
struct Rect {
    float left;
    float bottom;
    float right;
    float top;
};

// Every configurable value, named by its INI key, in record order.
struct SettingsRecord {
    // KEYBINDS: Windows virtual-key codes
    int32_t NEXT_TRACK;
    int32_t PREVIOUS_TRACK;
    int32_t TOGGLE_SHUFFLE;
    int32_t VOLUME_UP;
    int32_t VOLUME_DOWN;
    int32_t BROWSE_LIST;
    int32_t LIST_SCROLL_UP;
    int32_t LIST_SCROLL_DOWN;
    int32_t LIST_CHOOSE;
    int32_t RELOAD_CONFIG_KEY;  // 0 = never reload, -1 = reload every processed frame
    int32_t CONTROL_DISABLE_TOGGLE;
    int32_t RESCAN_STATIONS_KEY;  // 0 = no key
    // LIST_UI
    float LIST_START_X;
    float LIST_START_Y;
    float LINE_GAP;
    Vec2 TEXT_SCALE;
    float LIST_ITEM_HEIGHT;
    int32_t LIST_MAX_CHARS;
    // COMMON_UI
    Rect JUKELO_POS;
    Vec2 JUKELO_OFFSET;
    float ITEM_PADDING_X;
    float ITEM_PADDING_Y;
    int32_t TEXT_SCROLL_SPEED;
    Vec2 HELPER_TEXT_OFFSET;
    int32_t TRACK_CACHE;  // 0 = every start scans every file
    // STATION_UI
    float STATION_START_X;
    float STATION_START_Y;
    float STATION_LINE_GAP;
    Vec2 STATION_TEXT_SCALE;
    float STATION_ITEM_HEIGHT;
    int32_t STATION_MAX_CHARS;
    int32_t FADE_OUT_MP3_STATION;
};

extern SettingsRecord Settings;

// Stores the default of every field, in record order.
void ResetSettings();

// One row per field, in record order: where the field lives in the INI file
// and how its value is written and read.
enum class SettingType : uint8_t { Int, Float, Vec2, Rect };

struct SettingKey {
    const char* section;
    const char* key;
    SettingType type;
    size_t offset;  // into SettingsRecord
};

inline constexpr int SettingCount = 32;
extern const SettingKey SettingKeys[SettingCount];

template <typename Value>
Value& SettingField(SettingsRecord& record, const SettingKey& key) {
    return *reinterpret_cast<Value*>(reinterpret_cast<unsigned char*>(&record) + key.offset);
}
template <typename Value>
const Value& SettingField(const SettingsRecord& record, const SettingKey& key) {
    return *reinterpret_cast<const Value*>(reinterpret_cast<const unsigned char*>(&record) +
                                           key.offset);
}
