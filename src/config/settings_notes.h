#pragma once

// What each setting is for, in the player's words: the comment line above
// each key of a new settings file, which settings take a key (so that a key
// name may stand in their value), and the values that work as meant, for the
// installation check's warnings. Kept apart from the key table so that a new
// setting is one row here and one row there.

#include <cstddef>
#include <cstdint>

#include "config/settings.h"

enum class SettingUse : uint8_t {
    Value,    // a number or numbers
    KeyCode,  // a Windows virtual-key code, or a key's name
    Flag,     // 0 off, anything else on
};

struct SettingNote {
    const char* key;   // the INI key
    // What it does, and what follows the key's name in the comment; neither
    // holds "=", so the comment stays a comment to any profile reader.
    const char* what;
    const char* more;
    SettingUse use;
    // An int setting with a range: values from `low` to `high` work as meant,
    // and `outside` says what any other value does. No range when `outside`
    // is none.
    int32_t low;
    int32_t high;
    const char* outside;
};

// The note of the setting of that key, or none.
const SettingNote* FindSettingNote(const SettingKey& key);

// Whether a key name may stand in the setting's value.
bool IsKeyCodeSetting(const SettingKey& key);

// A key setting's value that is a name rather than a number (its first
// character other than a blank is no digit or sign): true, with the code the
// name stands for in `code`, or -1 when it names no key; the setting then
// keeps its default, so that a mistyped name leaves the command on its key.
bool ReadKeyName(const char* value, int32_t* code);

// The comment line above `key` in a new file, for the value `record` holds,
// without a line end, into `out` (always terminated): "; next track (Page
// Down)". Empty when the setting has no note.
void SettingCommentLine(const SettingKey& key, const SettingsRecord& record, char* out,
                        size_t size);

// The header of a new settings file, each line ending with a newline.
extern const char* const SettingsFileHeader;
