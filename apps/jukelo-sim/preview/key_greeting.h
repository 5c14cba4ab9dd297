#pragma once

// The line that tells a newcomer which keys do something, from the keys the
// game folder's settings bind (read them first: after start-up).

#include <string>

// "1-9 station, PGDN/PGUP track, L list (UP/DOWN, RET, LEFT/RIGHT), S shuffle,
// NUM+/NUM- volume, Esc pause"; a command bound to no key is left out.
std::string KeysGreeting();
