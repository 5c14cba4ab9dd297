/*
 * Translates SDL key events into Windows virtual-key codes and feeds them to the simulated host's
 * keyboard. VirtualKeyFromSdl tries the layout's letters and digits, then the function keys, then
 * a table of key positions. ApplySdlKey sets the resulting code and, for Shift, Ctrl and Alt,
 * works out the common code from the state of both sides.
 */
#include "apps/jukelo-sim/preview/sdl_keys.h"

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    int32_t code;
};

// Keys that sit in the same place on every layout, by position.
constexpr ScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, 13},     {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},     {SDL_SCANCODE_PAGEDOWN, 34},   {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},       {SDL_SCANCODE_LEFT, 37},       {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},      {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},     {SDL_SCANCODE_BACKSPACE, 8},   {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_LSHIFT, 160},    {SDL_SCANCODE_RSHIFT, 161},    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},     {SDL_SCANCODE_LALT, 164},      {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_KP_PLUS, 107},   {SDL_SCANCODE_KP_MINUS, 109},  {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},       {SDL_SCANCODE_KP_2, 98},       {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},      {SDL_SCANCODE_KP_5, 101},      {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},      {SDL_SCANCODE_KP_8, 104},      {SDL_SCANCODE_KP_9, 105},
};

// Maps a left or right modifier to the code shared by both; 0 means the key has none, and
// ApplySdlKey then stops at the key itself.
int32_t CommonCode(int32_t code) {
    switch (code) {
        case 160:
        case 161:
            return 16;
        case 162:
        case 163:
            return 17;
        case 164:
        case 165:
            return 18;
        default:
            return 0;
    }
}

}  // namespace

int32_t VirtualKeyFromSdl(const SDL_Keysym& key) {
    // Letters and digits follow the layout, as their Windows codes do.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return int32_t('A' + (key.sym - SDLK_a));
    // Keypad digits have symbols of their own in SDL, so they pass by here and get 96 to 105 from
    // the table.
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return int32_t('0' + (key.sym - SDLK_0));
    // F5 is four past F1, so it gives 116.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return 112 + int32_t(key.scancode - SDL_SCANCODE_F1);
    // SDL's scancodes for F13 to F24 do not follow on from F12, hence a second range; the
    // virtual-key codes do, from 123 to 124.
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
        return 124 + int32_t(key.scancode - SDL_SCANCODE_F13);
    for (const ScancodeKey& entry : ScancodeKeys)
        if (entry.scancode == key.scancode) return entry.code;
    return 0;
}

void ApplySdlKey(const SDL_Keysym& key, bool down) {
    const int32_t code = VirtualKeyFromSdl(key);
    if (code == 0) return;
    // This has to come first, since the common code is worked out from the key states held by the
    // host.
    SimSetKey(code, down);
    if (const int32_t common = CommonCode(code)) {
        // Left codes are even, right codes odd: the pair is code & ~1 and code | 1.
        const bool eitherDown = Sim().keyDown[code & ~1] || Sim().keyDown[code | 1];
        // If left Ctrl (162) is released while right Ctrl (163) is held, 17 stays down; it goes up
        // only with the second release.
        SimSetKey(common, eitherDown);
    }
}
