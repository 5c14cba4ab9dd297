#pragma once

#include <windows.h>

// Points a module's import of `function` from `library` at `replacement`, so
// the harness sees the module's calls without the system function running.
// False when the module does not import the function by name.
bool ReplaceImport(HMODULE module, const char* library, const char* function, void* replacement);

// GoogleTest sends every failure to the debugger's output as well as to the
// console; under Wine with qemu-i386 that call brings the process down, the
// failure's text and the rest of the run with it. This points the program's
// own import of OutputDebugStringA at a function that does nothing.
void SilenceDebugOutput();
