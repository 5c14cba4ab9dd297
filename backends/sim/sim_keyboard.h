#pragma once

#include <cstdint>

#include "core/calling_convention.h"

// user32.dll's GetKeyState in the simulated host: bit 15 set while held.
int16_t JK_STDCALL SimGetKeyState(int32_t virtualKey);
// user32.dll's GetKeyboardState: the byte of every key, bit 7 set while held.
// Answers 1 (0 without a buffer). The host counts the calls of both
// functions (SimHost::keyStateCalls, keyboardStateCalls).
int32_t JK_STDCALL SimGetKeyboardState(uint8_t* keys);

// A key going down or up. The plug-in sees keys only by reading their state
// in its processed frames, and a press counts once it has seen the key down
// and then up. So every state a key takes is kept until the plug-in has read
// it or a processed frame has run: a tap shorter than a frame (down and up
// before the next frame) is down for one processed frame and up from the
// next, and quick taps queue up, one change per processed frame.
void SimSetKey(int32_t virtualKey, bool down);

// The end of a processed frame: each key with changes waiting takes the next.
void SimKeyboardEndProcessedFrame();
