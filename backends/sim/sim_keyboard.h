#pragma once

#include <cstdint>

#include "core/calling_convention.h"

// user32.dll's GetKeyState in the simulated host: bit 15 set while held.
int16_t JK_STDCALL SimGetKeyState(int32_t virtualKey);
void SimSetKey(int32_t virtualKey, bool down);
