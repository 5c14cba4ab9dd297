#pragma once

// Every write the plug-in makes to the host's code goes through here: checked
// against what must stand at the place at that moment, and on any surprise or
// failure the plug-in stops changing the host, gives back what it can, and
// says why.

#include <cstdint>

// Remembers every place the plug-in may change as the host holds it now, once
// the load check has passed.
void RememberEveryHostCodePlace(int32_t release);

struct CodeSurprise;
// Stops the plug-in because a place no longer holds what it must.
void StopOnSurprise(const CodeSurprise& surprise);

// Points the call at the host address `site` to `target` (absolute) by its
// displacement, in one checked code write.
bool RedirectCall(uint32_t site, uintptr_t target);

// Undoes every change the plug-in made to the host that still stands, gives
// up the one-instance claim, and records why it is off.
void TurnPluginOff(const char* reason, const char* detail = "");
