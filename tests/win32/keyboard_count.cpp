/*
 * Counts a module's keyboard reads by redirecting its GetProcAddress import, so lookups by name
 * return wrappers that add to one shared tally.
 */
#include "tests/win32/keyboard_count.h"

#include <cstring>

#include "tests/win32/import_hook.h"

namespace {

KeyboardCalls calls = {};

SHORT WINAPI CountedGetKeyState(int key) {
    ++calls.keyState;
    // No recursion: only the plug-in's import was changed, so this reaches the real function.
    return GetKeyState(key);
}

BOOL WINAPI CountedGetKeyboardState(PBYTE keys) {
    ++calls.keyboardState;
    return GetKeyboardState(keys);
}

FARPROC WINAPI LookUpCounted(HMODULE module, LPCSTR name) {
    // A name, not an ordinal (whose pointer value is below 0x10000).
    if (reinterpret_cast<uintptr_t>(name) >= 0x10000) {
        if (std::strcmp(name, "GetKeyState") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&CountedGetKeyState));
        if (std::strcmp(name, "GetKeyboardState") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&CountedGetKeyboardState));
    }
    return GetProcAddress(module, name);
}

}  // namespace

// Call it before the plug-in looks the functions up; pointers it already holds go uncounted.
bool CountKeyboardCalls(HMODULE plugin) {
    return ReplaceImport(plugin, "KERNEL32.dll", "GetProcAddress",
                         reinterpret_cast<void*>(&LookUpCounted));
}

KeyboardCalls CountedKeyboardCalls() { return calls; }

// Wrappers stay in place; only the tally restarts.
void ClearKeyboardCalls() { calls = {}; }
