#pragma once

#include <windows.h>

// The plug-in's keyboard calls, counted: its lookups of user32's GetKeyState
// and GetKeyboardState by name are answered with counting wrappers of the
// real functions. False when the plug-in does not import GetProcAddress.
bool CountKeyboardCalls(HMODULE plugin);

struct KeyboardCalls {
    int keyState;       // GetKeyState, one key each
    int keyboardState;  // GetKeyboardState, the whole keyboard each
};
KeyboardCalls CountedKeyboardCalls();
void ClearKeyboardCalls();
