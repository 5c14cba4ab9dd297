#pragma once

#include <windows.h>

// Points a module's import of `function` from `library` at `replacement`, so
// the harness sees the module's calls without the system function running.
// False when the module does not import the function by name.
bool ReplaceImport(HMODULE module, const char* library, const char* function, void* replacement);
