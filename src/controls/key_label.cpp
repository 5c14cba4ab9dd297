#include "controls/key_label.h"

#include <cstdio>

namespace {

struct KeyShortName {
    int32_t code;
    const char* name;
};

// The keys a player is likely to bind, by the names keyboards print on them
// (punctuation keys differ between layouts and keep their code).
constexpr KeyShortName ShortNames[] = {
    {8, "BKSP"},      {9, "TAB"},        {13, "RET"},       {16, "SHIFT"},     {17, "CTRL"},
    {18, "ALT"},      {19, "PAUSE"},     {20, "CAPS"},      {27, "ESC"},       {32, "SPACE"},
    {33, "PGUP"},     {34, "PGDN"},      {35, "END"},       {36, "HOME"},      {37, "LEFT"},
    {38, "UP"},       {39, "RIGHT"},     {40, "DOWN"},      {45, "INS"},       {46, "DEL"},
    {106, "NUM*"},    {107, "NUM+"},     {109, "NUM-"},     {110, "NUM."},     {111, "NUM/"},
    {144, "NUMLOCK"}, {145, "SCRLK"},    {160, "LSHIFT"},   {161, "RSHIFT"},   {162, "LCTRL"},
    {163, "RCTRL"},   {164, "LALT"},     {165, "RALT"},     {173, "MUTE"},     {174, "VOL-"},
    {175, "VOL+"},    {176, "NEXT"},     {177, "PREV"},     {178, "STOP"},     {179, "PLAY"},
};

}  // namespace

const char* KeyLabel(int32_t code, char* out, size_t size) {
    if (size == 0) return out;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        std::snprintf(out, size, "%c", char(code));
    } else if (code >= 96 && code <= 105) {
        std::snprintf(out, size, "NUM%d", int(code - 96));
    } else if (code >= 112 && code <= 135) {
        std::snprintf(out, size, "F%d", int(code - 111));
    } else {
        for (const KeyShortName& key : ShortNames)
            if (key.code == code) {
                std::snprintf(out, size, "%s", key.name);
                return out;
            }
        std::snprintf(out, size, "KEY%d", int(code));
    }
    return out;
}
