#pragma once

// SDL keyboard events as the host's keyboard: Windows virtual-key codes.

#include <SDL.h>

#include <cstdint>

// The virtual-key code of a key; 0 for keys the host does not know.
int32_t VirtualKeyFromSdl(const SDL_Keysym& key);

// Applies a key event to the host's keyboard. The left and right Ctrl, Shift
// and Alt keys also hold their common code (17, 16, 18) while either is down.
void ApplySdlKey(const SDL_Keysym& key, bool down);
