#pragma once

// Key names, from one table, for everyone who names a key to the player or
// reads a name from them: the device's hints ("Press RET to play song."), the
// comments of a new settings file ("; next track (Page Down)") and the
// settings reader, which takes a name in place of a key code
// ("NEXT_TRACK=PGDN" or "NEXT_TRACK=PageDown").
//
// A hint's label is short capitals in the style of "RET": letters and digits
// as themselves, "SPACE", "PGDN", "F5", "NUM3", and any key without one "KEY"
// and its code ("KEY193"). The spoken name is what a keyboard or a manual
// calls the key: "Page Down", "left Ctrl", "keypad +".

#include <cstddef>
#include <cstdint>

// Writes the label of the Windows virtual-key `code` into `out` (always
// terminated) and gives `out`. Codes outside 1 to 255 read "KEY" and the code.
const char* KeyLabel(int32_t code, char* out, size_t size);

// Writes the spoken name of `code` into `out` (always terminated) and gives
// `out`: "Page Down", "S", "F5", "keypad 3", "key 193".
const char* KeySpokenName(int32_t code, char* out, size_t size);

// The key code that the `size` bytes of `name` stand for: a label or a spoken
// name, letter case aside, blanks inside a spoken name optional ("Page Down",
// "PageDown", "PGDN"). -1 when they name no key. A digit alone is not read
// here: in a setting it is a number.
int32_t KeyCodeOfName(const char* name, size_t size);
