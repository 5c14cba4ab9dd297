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

// The query lives in user32.dll, which every Windows process has mapped; it is
// only looked for, never loaded. A failed lookup is tried again next time.
KeyStateFunction KeyState() {
    if (Player.keyStateFunction == nullptr) {
        ModuleHandle user32 = PlatformGetModuleHandle("user32.dll");
        if (user32 == nullptr) return nullptr;
        Player.keyStateFunction =
            reinterpret_cast<KeyStateFunction>(PlatformGetProcAddress(user32, "GetKeyState"));
    }
    return Player.keyStateFunction;
}

bool IsHeld(KeyStateFunction query, int32_t code) { return (uint16_t(query(code)) & 0x8000u) != 0; }

void ReleaseIfUp(int32_t code) {
    if (!NamesKey(code)) return;
    KeyStateFunction query = KeyState();
    if (query == nullptr || !IsHeld(query, code)) Player.keyLatch[code] = 0;
}

}  // namespace

bool KeyPressed(int32_t code) {
    if (!NamesKey(code)) return false;
    KeyStateFunction query = KeyState();
    if (query == nullptr || !IsHeld(query, code)) return false;
    if (Player.keyLatch[code] != 0) return false;
    Player.keyLatch[code] = 1;
    return true;
}

// Every code the poll or the reload check ever asks, so each latch is freed on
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
    };
    for (int32_t code : codes) ReleaseIfUp(code);
    for (int32_t digit = FirstDigitKey; digit <= LastDigitKey; ++digit) ReleaseIfUp(digit);
}
