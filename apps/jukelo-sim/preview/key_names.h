#pragma once

// Windows virtual-key codes by the names a player knows them by, for the
// previewer's key scripts.

#include <cstdint>
#include <string>

// The code of a key name ("L", "Enter", "PageDown", "F5", "Num+") or of a
// number ("34"); -1 when the name is unknown or the number is out of 1..255.
int32_t KeyCodeFromName(const std::string& name);
