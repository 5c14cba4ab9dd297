/*
 * Translates between key codes and the words for them, in both directions. KeyLabel and
 * KeySpokenName take the name from the Names table or, for letters, digits, function keys and
 * keypad digits, work it out from the code. KeyCodeOfName reads both forms back, a lone digit
 * apart, trying a single letter, then the table, then the numbered forms. A row added to the table
 * therefore serves writing and reading at once.
 */
#include "controls/key_label.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Spoken names are compared with blanks passed over, labels with every character counting, so a
// label written with a blank would be read only with that blank.
struct KeyName {
    int32_t code;
    const char* label;
    const char* spoken;
};

// The keys a player is likely to bind that are neither a letter, a digit, a
// function key nor a keypad digit, by the names keyboards print on them
// (punctuation keys differ between layouts and keep their code).
constexpr KeyName Names[] = {
    {8, "BKSP", "Backspace"},
    {9, "TAB", "Tab"},
    {13, "RET", "Enter"},
    {16, "SHIFT", "Shift"},
    {17, "CTRL", "Ctrl"},
    {18, "ALT", "Alt"},
    {19, "PAUSE", "Pause"},
    {20, "CAPS", "Caps Lock"},
    {27, "ESC", "Esc"},
    {32, "SPACE", "Space"},
    {33, "PGUP", "Page Up"},
    {34, "PGDN", "Page Down"},
    {35, "END", "End"},
    {36, "HOME", "Home"},
    {37, "LEFT", "Left arrow"},
    {38, "UP", "Up arrow"},
    {39, "RIGHT", "Right arrow"},
    {40, "DOWN", "Down arrow"},
    {45, "INS", "Insert"},
    {46, "DEL", "Delete"},
    {106, "NUM*", "keypad *"},
    {107, "NUM+", "keypad +"},
    {109, "NUM-", "keypad -"},
    {110, "NUM.", "keypad ."},
    {111, "NUM/", "keypad /"},
    {144, "NUMLOCK", "Num Lock"},
    {145, "SCRLK", "Scroll Lock"},
    {160, "LSHIFT", "left Shift"},
    {161, "RSHIFT", "right Shift"},
    {162, "LCTRL", "left Ctrl"},
    {163, "RCTRL", "right Ctrl"},
    {164, "LALT", "left Alt"},
    {165, "RALT", "right Alt"},
    {173, "MUTE", "Mute"},
    {174, "VOL-", "Volume Down"},
    {175, "VOL+", "Volume Up"},
    {176, "NEXT", "Next Track"},
    {177, "PREV", "Previous Track"},
    {178, "STOP", "Stop"},
    {179, "PLAY", "Play/Pause"},
};

constexpr int32_t FirstKeypadDigit = 96;   // keypad 0
constexpr int32_t FirstFunctionKey = 112;  // F1
constexpr int FunctionKeys = 24;

const KeyName* NameOf(int32_t code) {
    for (const KeyName& key : Names)
        if (key.code == code) return &key;
    return nullptr;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the text equals `name`, letter case aside; blanks in either are
// passed over when `blanksOptional`.
bool SameName(const char* text, size_t size, const char* name, bool blanksOptional) {
    size_t i = 0;
    for (;; ++name) {
        if (blanksOptional) {
            while (i < size && IsBlank(text[i])) ++i;
            while (IsBlank(*name)) ++name;
        }
        // The name is used up, which is a match only if the text is too: "PageDownX" is refused.
        if (*name == '\0') return i == size;
        // The text is bounded by its size, not by a terminator, so its end is tested before its
        // next character: "Page" against "Page Down" stops here at the D.
        if (i == size || Upper(text[i]) != Upper(*name)) return false;
        ++i;
    }
}

// The number after `prefix` (letter case aside), from `low` to `high`, or -1.
int32_t NumberAfter(const char* text, size_t size, const char* prefix, int32_t low,
                    int32_t high) {
    size_t i = 0;
    for (; *prefix != '\0'; ++prefix, ++i) {
        while (i < size && IsBlank(text[i])) ++i;
        if (i == size || Upper(text[i]) != Upper(*prefix)) return -1;
    }
    while (i < size && IsBlank(text[i])) ++i;
    // At least one digit and at most three, so the number cannot overflow and "KEY1000" is
    // refused. The index never passes the size, so the subtraction cannot wrap.
    if (i == size || size - i > 3) return -1;
    int32_t number = 0;
    for (; i < size; ++i) {
        // Blanks are passed over only up to the first digit: "F 12" gives 12, "F1 2" gives -1.
        if (text[i] < '0' || text[i] > '9') return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number >= low && number <= high ? number : -1;
}

}  // namespace

const char* KeyLabel(int32_t code, char* out, size_t size) {
    if (size == 0) return out;
    const KeyName* key = NameOf(code);
    // Virtual-key codes of letters and digits equal their ASCII characters: 83 gives "S".
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        std::snprintf(out, size, "%c", char(code));
    } else if (code >= FirstKeypadDigit && code <= FirstKeypadDigit + 9) {
        std::snprintf(out, size, "NUM%d", int(code - FirstKeypadDigit));
    } else if (code >= FirstFunctionKey && code < FirstFunctionKey + FunctionKeys) {
        std::snprintf(out, size, "F%d", int(code - FirstFunctionKey + 1));
    } else if (key != nullptr) {
        std::snprintf(out, size, "%s", key->label);
    } else {
        std::snprintf(out, size, "KEY%d", int(code));
    }
    return out;
}

const char* KeySpokenName(int32_t code, char* out, size_t size) {
    if (size == 0) return out;
    const KeyName* key = NameOf(code);
    if (code >= FirstKeypadDigit && code <= FirstKeypadDigit + 9) {
        std::snprintf(out, size, "keypad %d", int(code - FirstKeypadDigit));
    } else if (key != nullptr) {
        std::snprintf(out, size, "%s", key->spoken);
    } else if (code >= 1 && code <= 255) {
        // Letters, digits and function keys are called by their labels.
        KeyLabel(code, out, size);
        // KeyLabel's fallback is told by its first three letters, so 193 goes from "KEY193" to
        // "key 193". The K key's label is just "K", and the test stops at its terminator.
        if (out[0] == 'K' && out[1] == 'E' && out[2] == 'Y')
            std::snprintf(out, size, "key %d", int(code));
    } else {
        std::snprintf(out, size, "key %d", int(code));
    }
    return out;
}

int32_t KeyCodeOfName(const char* name, size_t size) {
    while (size > 0 && IsBlank(*name)) ++name, --size;
    while (size > 0 && IsBlank(name[size - 1])) --size;
    if (size == 0) return -1;
    if (size == 1) {
        const char c = Upper(name[0]);
        return c >= 'A' && c <= 'Z' ? int32_t(c) : -1;
    }
    for (const KeyName& key : Names)
        if (SameName(name, size, key.label, false) || SameName(name, size, key.spoken, true))
            return key.code;
    int32_t number = NumberAfter(name, size, "F", 1, FunctionKeys);
    // "F5" gives 112 + 5 - 1 = 116, which KeyLabel turns back into "F5".
    if (number >= 0) return FirstFunctionKey + number - 1;
    for (const char* keypad : {"NUM", "KEYPAD"})
        if ((number = NumberAfter(name, size, keypad, 0, 9)) >= 0) return FirstKeypadDigit + number;
    // Reads back the fallback of both writers, "KEY193" or "key 193"; when this fails too, its -1
    // is the answer.
    number = NumberAfter(name, size, "KEY", 1, 255);
    return number;
}
