/*
 * Fills the shared Settings record with its defaults and ties each of its fields to a place in the
 * INI file. SettingKeys gives a field's section, key, type and byte offset, which lets
 * SettingField reach the field without naming it. The order of the rows matters as well: the line
 * walk numbers sections by their first appearance here and uses a row's index as the number of its
 * key.
 */
#include "config/settings.h"

#include <cstddef>

// Assigns field by field, so a field left out here would keep the value it had before the call.
void ResetSettings() {
    Settings.NEXT_TRACK = 34;          // Page Down
    Settings.PREVIOUS_TRACK = 33;      // Page Up
    Settings.TOGGLE_SHUFFLE = 83;      // S
    Settings.VOLUME_UP = 107;          // keypad +
    Settings.VOLUME_DOWN = 109;        // keypad -
    Settings.BROWSE_LIST = 76;         // L
    Settings.LIST_SCROLL_UP = 38;      // Up
    Settings.LIST_SCROLL_DOWN = 40;    // Down
    Settings.LIST_CHOOSE = 13;         // Enter
    Settings.RELOAD_CONFIG_KEY = 162;  // left Ctrl
    Settings.CONTROL_DISABLE_TOGGLE = 1;
    Settings.RESCAN_STATIONS_KEY = 0;
    Settings.LIST_START_X = 25.0f;
    Settings.LIST_START_Y = 265.0f;
    Settings.LINE_GAP = 15.0f;
    Settings.TEXT_SCALE = {0.25f, 0.5f};
    Settings.LIST_ITEM_HEIGHT = 10.0f;
    Settings.LIST_MAX_CHARS = 35;
    // In record order this is left 20, bottom 120, right 200, top 300; in the INI file's order the
    // same rectangle reads 20, 300, 200, 120.
    Settings.JUKELO_POS = {20.0f, 120.0f, 200.0f, 300.0f};
    Settings.JUKELO_OFFSET = {-5.0f, -50.0f};
    Settings.ITEM_PADDING_X = 2.0f;
    Settings.ITEM_PADDING_Y = 2.0f;
    Settings.TEXT_SCROLL_SPEED = 8;
    Settings.HELPER_TEXT_OFFSET = {9.0f, -65.0f};
    Settings.TRACK_CACHE = 1;
    Settings.STATION_START_X = 72.0f;
    Settings.STATION_START_Y = 155.0f;
    Settings.STATION_LINE_GAP = 15.0f;
    Settings.STATION_TEXT_SCALE = {0.25f, 0.5f};
    Settings.STATION_ITEM_HEIGHT = 10.0f;
    Settings.STATION_MAX_CHARS = 20;
    Settings.FADE_OUT_MP3_STATION = 0;
}

// The field's name itself becomes the INI key, so renaming a field also renames its key in
// players' files. The type must match the field, because SettingField casts the bytes at the
// offset to the type its caller picks.
#define JK_SETTING(section, field, type) \
    {section, #field, SettingType::type, offsetof(SettingsRecord, field)}

// Rows of one section must stay together, since SectionIndex starts a new number whenever the
// section changes. A row too few would leave a zeroed entry whose null section reaches strcmp.
const SettingKey SettingKeys[SettingCount] = {
    JK_SETTING("KEYBINDS", NEXT_TRACK, Int),
    JK_SETTING("KEYBINDS", PREVIOUS_TRACK, Int),
    JK_SETTING("KEYBINDS", TOGGLE_SHUFFLE, Int),
    JK_SETTING("KEYBINDS", VOLUME_UP, Int),
    JK_SETTING("KEYBINDS", VOLUME_DOWN, Int),
    JK_SETTING("KEYBINDS", BROWSE_LIST, Int),
    JK_SETTING("KEYBINDS", LIST_SCROLL_UP, Int),
    JK_SETTING("KEYBINDS", LIST_SCROLL_DOWN, Int),
    JK_SETTING("KEYBINDS", LIST_CHOOSE, Int),
    JK_SETTING("KEYBINDS", RELOAD_CONFIG_KEY, Int),
    JK_SETTING("KEYBINDS", CONTROL_DISABLE_TOGGLE, Int),
    JK_SETTING("KEYBINDS", RESCAN_STATIONS_KEY, Int),
    JK_SETTING("LIST_UI", LIST_START_X, Float),
    JK_SETTING("LIST_UI", LIST_START_Y, Float),
    JK_SETTING("LIST_UI", LINE_GAP, Float),
    JK_SETTING("LIST_UI", TEXT_SCALE, Vec2),
    JK_SETTING("LIST_UI", LIST_ITEM_HEIGHT, Float),
    JK_SETTING("LIST_UI", LIST_MAX_CHARS, Int),
    JK_SETTING("COMMON_UI", JUKELO_POS, Rect),
    JK_SETTING("COMMON_UI", JUKELO_OFFSET, Vec2),
    JK_SETTING("COMMON_UI", ITEM_PADDING_X, Float),
    JK_SETTING("COMMON_UI", ITEM_PADDING_Y, Float),
    JK_SETTING("COMMON_UI", TEXT_SCROLL_SPEED, Int),
    JK_SETTING("COMMON_UI", HELPER_TEXT_OFFSET, Vec2),
    JK_SETTING("COMMON_UI", TRACK_CACHE, Int),
    JK_SETTING("STATION_UI", STATION_START_X, Float),
    JK_SETTING("STATION_UI", STATION_START_Y, Float),
    JK_SETTING("STATION_UI", STATION_LINE_GAP, Float),
    JK_SETTING("STATION_UI", STATION_TEXT_SCALE, Vec2),
    JK_SETTING("STATION_UI", STATION_ITEM_HEIGHT, Float),
    JK_SETTING("STATION_UI", STATION_MAX_CHARS, Int),
    JK_SETTING("STATION_UI", FADE_OUT_MP3_STATION, Int),
};

#undef JK_SETTING
