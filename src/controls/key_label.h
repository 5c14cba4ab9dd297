#pragma once

// The short name a help text gives a key: letters and digits as themselves,
// other keys by short capitals in the style of "RET" ("SPACE", "PGDN", "F5",
// "NUM3"), any key without one as "KEY" and its code ("KEY193").

#include <cstddef>
#include <cstdint>

// Writes the name of the Windows virtual-key `code` into `out` (always
// terminated) and gives `out`. Codes outside 1 to 255 read "KEY" and the code.
const char* KeyLabel(int32_t code, char* out, size_t size);
