#include "backends/sim/sim_keyboard.h"

#include "backends/sim/sim_host.h"

int16_t JK_STDCALL SimGetKeyState(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return Sim().keyDown[virtualKey] ? int16_t(0x8000) : int16_t(0);
}

void SimSetKey(int32_t virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 255) Sim().keyDown[virtualKey] = down;
}
