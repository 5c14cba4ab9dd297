/*
 * Turns a key name as a person types it into a Windows virtual-key code, or -1 when no form fits.
 * The name is lowered once, then tried as a single character, a decimal code, a function key, a
 * keypad digit and last a table entry. The order matters: "5" is the digit key with code 53, not
 * code 5.
 */
#include "apps/jukelo-sim/preview/key_names.h"

#include <cctype>
#include <cstdlib>

namespace {

// Names are in lower case, because they are compared with lowered input.
struct NamedKey {
    const char* name;
    int32_t code;
};

// Every key a setting can name, under the names people write them with.
constexpr NamedKey NamedKeys[] = {
    {"enter", 13},     {"return", 13},     {"space", 32},    {"pageup", 33},  {"pgup", 33},
    {"prior", 33},     {"pagedown", 34},   {"pgdn", 34},     {"next", 34},    {"end", 35},
    {"home", 36},      {"left", 37},       {"up", 38},       {"right", 39},   {"down", 40},
    {"insert", 45},    {"delete", 46},     {"backspace", 8}, {"tab", 9},      {"escape", 27},
    {"esc", 27},       {"shift", 16},      {"ctrl", 17},     {"control", 17}, {"alt", 18},
    {"menu", 18},      {"lshift", 160},    {"rshift", 161},  {"lctrl", 162},  {"leftctrl", 162},
    {"rctrl", 163},    {"rightctrl", 163}, {"lalt", 164},    {"ralt", 165},   {"num+", 107},
    {"kp+", 107},      {"add", 107},       {"plus", 107},    {"num-", 109},   {"kp-", 109},
    {"subtract", 109}, {"minus", 109},     {"num*", 106},    {"num/", 111},
};

std::string Lower(const std::string& text) {
    std::string lower = text;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // allow.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool AllDigits(const std::string& text) {
    // Without this an empty name would pass as a number.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int32_t KeyCodeFromName(const std::string& name) {
    const std::string lower = Lower(name);
    // One character: a letter or a digit key of the main keyboard.
    if (lower.size() == 1) {
        const char c = lower[0];
        // Letter codes are the capitals' ASCII values, so "a" gives 65.
        if (c >= 'a' && c <= 'z') return int32_t(c - 'a' + 'A');
        if (c >= '0' && c <= '9') return int32_t(c);
    }
    if (AllDigits(lower)) {
        // The length limit comes before the conversion, so atoi only sees numbers up to 999.
        if (lower.size() > 3) return -1;
        const int32_t code = std::atoi(lower.c_str());
        return code >= 1 && code <= 255 ? code : -1;
    }
    // An empty name gets this far; its first character reads as the terminating null, and it ends
    // at -1. "f25" also falls through to -1.
    if (lower[0] == 'f' && AllDigits(lower.substr(1))) {
        const int32_t n = std::atoi(lower.c_str() + 1);
        if (n >= 1 && n <= 24) return 111 + n;  // F1 is 112
    }
    // "num5" gives 101, while "num+" has no digit and goes on to the table.
    if (lower.rfind("num", 0) == 0 && lower.size() == 4 && std::isdigit((unsigned char)lower[3]))
        return 96 + (lower[3] - '0');  // keypad digits
    for (const NamedKey& key : NamedKeys)
        if (lower == key.name) return key.code;
    return -1;
}
