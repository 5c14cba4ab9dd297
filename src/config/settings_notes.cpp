/*
 * Holds the words that explain each setting and builds from them the comment line for a setting in
 * the INI file. Notes has one row per key, found by name through FindSettingNote; the row also
 * tells whether the number is a key code, a flag or a plain value. SettingCommentLine adds the
 * current key's name for key codes, and ReadKeyName goes the other way, from a name in the file to
 * a code.
 */
#include "config/settings_notes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "controls/key_label.h"

// Each line starts with ";", so the line walk judges it a comment.
const char* const SettingsFileHeader =
    "; Jukelo Configuration\n"
    "; Each setting has a line of its own in its section, with what it does above it.\n"
    "; A key setting takes a Windows key code or a key's name: PGDN, Page Down, S, F5, NUM+.\n"
    "; Saved changes apply at the next start of the game, or at once with the reload key.\n";

namespace {

// `more` is put after the key's name in parentheses, so it brings its own "; " to set it apart.
constexpr SettingNote Key(const char* key, const char* what, const char* more = "") {
    return {key, what, more, SettingUse::KeyCode, 0, 0, nullptr};
}
constexpr SettingNote Number(const char* key, const char* what) {
    return {key, what, "", SettingUse::Value, 0, 0, nullptr};
}
// A whole number that works as meant from `low` up.
constexpr SettingNote AtLeast(const char* key, const char* what, int32_t low, const char* outside) {
    return {key, what, "", SettingUse::Value, low, INT32_MAX, outside};
}
// The range 0 to 1 is what is meant, not what is enforced, as the message says.
constexpr SettingNote Flag(const char* key, const char* what) {
    return {
        key, what, "", SettingUse::Flag, 0, 1, "only 0 and 1 are meant: any value but 0 acts as 1"};
}

// Rows are matched by key name alone, without the section, so a name may not occur in two
// sections. The order is free and differs from that of SettingKeys. A setting without a row would
// get an empty comment line and would not count as a key code.
constexpr SettingNote Notes[] = {
    Key("NEXT_TRACK", "next track"),
    Key("PREVIOUS_TRACK", "previous track"),
    Key("TOGGLE_SHUFFLE", "shuffle on/off for the current station"),
    Key("VOLUME_UP", "volume up"),
    Key("VOLUME_DOWN", "volume down"),
    Key("BROWSE_LIST", "open or close the track list"),
    Key("LIST_SCROLL_UP", "track list: cursor up"),
    Key("LIST_SCROLL_DOWN", "track list: cursor down"),
    Key("LIST_CHOOSE", "track list: play the track under the cursor"),
    Key("RELOAD_CONFIG_KEY", "read this file again", "; 0: never, -1: whenever it changes"),
    Key("RESCAN_STATIONS_KEY", "look through every station for new or removed music now",
        "; 0: no key (changes are found within a second anyway)"),
    Flag("CONTROL_DISABLE_TOGGLE",
         "1: the game's own radio controls are off while the track list is open"),
    Number("LIST_START_X", "track list: distance from the left edge"),
    Number("LIST_START_Y", "track list: height of its lowest row"),
    Number("LINE_GAP", "track list: distance from row to row"),
    Number("TEXT_SCALE", "track list: text width and height"),
    Number("LIST_ITEM_HEIGHT", "track list: height of the box behind a row"),
    AtLeast("LIST_MAX_CHARS", "track list: letters shown of a row; a longer name scrolls", 1,
            "below 1 every name shows whole and never scrolls, however long"),
    Number("JUKELO_POS", "the device: left, top, right, bottom"),
    Number("JUKELO_OFFSET", "the device: shift right and up"),
    Number("ITEM_PADDING_X", "margin left and right of a text in its box"),
    Number("ITEM_PADDING_Y", "margin above and below a text in its box"),
    AtLeast("TEXT_SCROLL_SPEED", "frames per letter of a scrolling text (more is slower)", 1,
            "below 1, long texts scroll at 8 frames per character"),
    Number("HELPER_TEXT_OFFSET", "the hint line: right and down from the device's lower left"),
    Flag("TRACK_CACHE",
         "1: remember each track's tags and length in scripts\\jukelo.cache, so a start opens "
         "only new or changed files; 0: read every file at each start"),
    Number("STATION_START_X", "station panel: distance from the left edge"),
    Number("STATION_START_Y", "station panel: height of its lowest line"),
    Number("STATION_LINE_GAP", "station panel: distance from line to line"),
    Number("STATION_TEXT_SCALE", "station panel: text width and height"),
    Number("STATION_ITEM_HEIGHT", "station panel: height of the box behind a line"),
    AtLeast("STATION_MAX_CHARS", "station panel: letters shown of a line; a longer text scrolls", 1,
            "below 1 every line shows whole and never scrolls, however long"),
    Flag("FADE_OUT_MP3_STATION", "1: the station panel fades out after a change; 0: it stays"),
};

}  // namespace

const SettingNote* FindSettingNote(const SettingKey& key) {
    for (const SettingNote& note : Notes)
        if (std::strcmp(note.key, key.key) == 0) return &note;
    return nullptr;
}

// The note decides, not the section: CONTROL_DISABLE_TOGGLE stands under KEYBINDS but is a flag,
// so its number is not taken for a key.
bool IsKeyCodeSetting(const SettingKey& key) {
    const SettingNote* note = FindSettingNote(key);
    return note != nullptr && note->use == SettingUse::KeyCode;
}

// True means that the text is not a number, and then `code` holds whatever KeyCodeOfName gave for
// it. False leaves `code` untouched.
bool ReadKeyName(const char* value, int32_t* code) {
    while (*value == ' ' || *value == '\t') ++value;
    const char first = *value;
    // A digit or sign at the start means a number, so "-1" stays a value and "5" is code 5, not
    // the key labelled 5. "NUM+" starts with a letter and is read as a name.
    if (first == '\0' || (first >= '0' && first <= '9') || first == '+' || first == '-')
        return false;
    *code = KeyCodeOfName(value, std::strlen(value));
    return true;
}

void SettingCommentLine(const SettingKey& key, const SettingsRecord& record, char* out,
                        size_t size) {
    if (size == 0) return;
    // Leaves an empty string, not old bytes, when the setting has no note.
    out[0] = '\0';
    const SettingNote* note = FindSettingNote(key);
    if (note == nullptr) return;
    // Only an Int field may be read as int32_t; for the other types 0 stands in, which also keeps
    // them out of the key branch below.
    const int32_t code = key.type == SettingType::Int ? SettingField<int32_t>(record, key) : 0;
    // Values outside 1 to 255 name no key. RELOAD_CONFIG_KEY at 0 or -1 therefore gives "; read
    // this file again; 0: never, -1: whenever it changes", while 162 puts the key's name in
    // parentheses after "again".
    if (note->use == SettingUse::KeyCode && code >= 1 && code <= 255) {
        char name[32];
        std::snprintf(out, size, "; %s (%s)%s", note->what, KeySpokenName(code, name, sizeof name),
                      note->more);
    } else {
        // snprintf cuts a text that is too long for `size` and still ends it with a NUL; no line
        // end is added.
        std::snprintf(out, size, "; %s%s", note->what, note->more);
    }
}
