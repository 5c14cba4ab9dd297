#include "backends/sim/sim_keyboard.h"

#include "backends/sim/sim_host.h"

namespace {

// Far more changes than anyone types between two frames; beyond it a change
// and the one before it cancel out, so the last state still wins.
constexpr uint8_t MaxChangesDue = 64;

}  // namespace

int16_t JK_STDCALL SimGetKeyState(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    SimHost& host = Sim();
    ++host.keyStateCalls;
    host.keyStateUnseen[virtualKey] = false;
    return host.keyDown[virtualKey] ? int16_t(0x8000) : int16_t(0);
}

int32_t JK_STDCALL SimGetKeyboardState(uint8_t* keys) {
    SimHost& host = Sim();
    ++host.keyboardStateCalls;
    if (keys == nullptr) return 0;
    for (int key = 0; key < 256; ++key) {
        host.keyStateUnseen[key] = false;
        keys[key] = host.keyDown[key] ? 0x80 : 0x00;
    }
    return 1;
}

void SimSetKey(int32_t virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255) return;
    SimHost& host = Sim();
    uint8_t& due = host.keyChangesDue[virtualKey];
    // The state the key ends in once every waiting change has happened.
    const bool last = host.keyDown[virtualKey] != (due % 2 == 1);
    if (down == last) return;
    if (due == 0 && !host.keyStateUnseen[virtualKey]) {
        host.keyDown[virtualKey] = down;
        host.keyStateUnseen[virtualKey] = true;
    } else if (due < MaxChangesDue) {
        ++due;
    } else {
        --due;
    }
}

void SimKeyboardEndProcessedFrame() {
    SimHost& host = Sim();
    for (int key = 0; key < 256; ++key) {
        if (host.keyChangesDue[key] == 0) {
            host.keyStateUnseen[key] = false;
            continue;
        }
        --host.keyChangesDue[key];
        host.keyDown[key] = !host.keyDown[key];
        host.keyStateUnseen[key] = true;
    }
}
