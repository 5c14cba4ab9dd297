#pragma once

#include <windows.h>

#include <string>

// Points a module's import of `function` from `library` at `replacement`, so
// the harness sees the module's calls without the system function running.
// False when the module does not import the function by name.
bool ReplaceImport(HMODULE module, const char* library, const char* function, void* replacement);

// GoogleTest sends every failure to the debugger's output as well as to the
// console; under Wine with qemu-i386 that call brings the process down, the
// failure's text and the rest of the run with it. This points the program's
// own import of OutputDebugStringA at a function that does nothing.
void SilenceDebugOutput();

// Points the start of every message box function of user32 at the harness's
// `shown`, called with the box's text (wide text as UTF-8) in place of the
// window, which then answers "OK". Nothing may show a modal window while the
// loader holds its lock, and under the harness no one would close it.
// False when a function cannot be reached.
bool TrapMessageBoxes(void (*shown)(const std::string& text));
