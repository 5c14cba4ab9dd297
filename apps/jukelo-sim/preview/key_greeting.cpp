#include "apps/jukelo-sim/preview/key_greeting.h"

#include <cstdint>

#include "config/settings.h"
#include "controls/key_label.h"

namespace {

std::string Label(int32_t code) {
    char text[16];
    return KeyLabel(code, text, sizeof text);
}

// "A/B what", "A what" or "B what", or nothing when neither key is bound.
void AddPair(std::string& line, int32_t first, int32_t second, const char* what) {
    std::string keys;
    if (first != 0) keys = Label(first);
    if (second != 0) keys += (keys.empty() ? "" : "/") + Label(second);
    if (keys.empty()) return;
    line += ", " + keys + " " + what;
}

}  // namespace

std::string KeysGreeting() {
    // The digits and the arrows are fixed keys; the rest follow the settings.
    std::string line = "1-9 station";
    AddPair(line, Settings.NEXT_TRACK, Settings.PREVIOUS_TRACK, "track");
    if (Settings.BROWSE_LIST != 0) {
        const int32_t choose = Settings.LIST_CHOOSE != 0 ? Settings.LIST_CHOOSE : 13;
        line += ", " + Label(Settings.BROWSE_LIST) + " list (UP/DOWN, " + Label(choose) +
                ", LEFT/RIGHT)";
    }
    AddPair(line, Settings.TOGGLE_SHUFFLE, 0, "shuffle");
    AddPair(line, Settings.VOLUME_UP, Settings.VOLUME_DOWN, "volume");
    return line + ", Esc pause";
}
