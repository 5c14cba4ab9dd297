// Key presses from the platform's key-state query, one report per press.

#include <cstdint>

#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/platform.h"
#include "core/player_state.h"

namespace {

// Codes 1 to 255 name keys; 0 names none, and anything else (negative codes
// included, taken as unsigned) never fires.
bool NamesKey(int32_t code) { return code > 0 && uint32_t(code) < 256; }

// The queries live in user32.dll, which every Windows process has mapped; it
// is only looked for, never loaded. A failed lookup is tried again next time.
ProcAddress User32Function(const char* name) {
    ModuleHandle user32 = PlatformGetModuleHandle("user32.dll");
    return user32 == nullptr ? nullptr : PlatformGetProcAddress(user32, name);
}

KeyStateFunction KeyState() {
    if (Player.keyStateFunction == nullptr)
        Player.keyStateFunction = reinterpret_cast<KeyStateFunction>(User32Function("GetKeyState"));
    return Player.keyStateFunction;
}

KeyboardStateFunction KeyboardState() {
    if (Player.keyboardStateFunction == nullptr)
        Player.keyboardStateFunction =
            reinterpret_cast<KeyboardStateFunction>(User32Function("GetKeyboardState"));
    return Player.keyboardStateFunction;
}

// Held by the frame's reading of the whole keyboard where there is one, else
// by asking the key-state function for this key alone.
bool IsHeld(int32_t code) {
    if (Player.frameKeysRead) return (Player.frameKeys[code] & 0x80u) != 0;
    KeyStateFunction query = KeyState();
    return query != nullptr && (uint16_t(query(code)) & 0x8000u) != 0;
}

void ReleaseIfUp(int32_t code) {
    if (NamesKey(code) && !IsHeld(code)) Player.keyLatch[code] = 0;
}

}  // namespace

// Each key asked through GetKeyState costs a call into the system, and a
// frame asks up to 40 of them (under Wine every call is a round trip of its
// own): the frame reads the whole keyboard once instead, from the same state
// GetKeyState answers from. Where that call is missing or fails, the keys are
// asked one by one as before.
void ReadFrameKeys() {
    KeyboardStateFunction read = KeyboardState();
    Player.frameKeysRead = read != nullptr && read(Player.frameKeys) != 0;
}

void EndFrameKeys() { Player.frameKeysRead = false; }

bool KeyPressed(int32_t code) {
    if (!NamesKey(code) || !IsHeld(code)) return false;
    if (Player.keyLatch[code] != 0) return false;
    Player.keyLatch[code] = 1;
    return true;
}

// Every code the poll, the reload check or the station watch ever asks, so each latch is freed on
// the first pass after its key goes up, whatever the list mode.
void ReleaseKeyLatches() {
    const int32_t codes[] = {
        Settings.BROWSE_LIST,
        Settings.LIST_CHOOSE,
        EnterKey,
        Settings.LIST_SCROLL_UP,
        UpKey,
        Settings.LIST_SCROLL_DOWN,
        DownKey,
        LeftKey,
        RightKey,
        Settings.PREVIOUS_TRACK,
        Settings.NEXT_TRACK,
        Settings.TOGGLE_SHUFFLE,
        Settings.VOLUME_UP,
        Settings.VOLUME_DOWN,
        Settings.RELOAD_CONFIG_KEY,
        Settings.RESCAN_STATIONS_KEY,
    };
    for (int32_t code : codes) ReleaseIfUp(code);
    for (int32_t digit = FirstDigitKey; digit <= LastDigitKey; ++digit) ReleaseIfUp(digit);
}
