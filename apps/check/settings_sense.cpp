#include "apps/check/settings_sense.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "apps/check/settings_lines.h"
#include "config/settings_notes.h"
#include "controls/key_command.h"
#include "core/host_game.h"
#include "display/virtual_screen.h"

namespace {

struct BoundKey {
    const char* name;
    int32_t code;
    int modes;  // bit 1: list closed, bit 2: list open
    KeyCommand command;
};
constexpr int ListClosed = 1, ListOpen = 2, Always = ListClosed | ListOpen;

// Every key the player can press, with the command it gives and when. The
// reload key is no command of the poll: it reloads after it.
std::vector<BoundKey> BoundKeys(const SettingsRecord& s) {
    std::vector<BoundKey> keys = {
        {"BROWSE_LIST", s.BROWSE_LIST, Always, KeyCommand::ToggleList},
        {"RELOAD_CONFIG_KEY", s.RELOAD_CONFIG_KEY, Always, KeyCommand::None},
        {"NEXT_TRACK", s.NEXT_TRACK, ListClosed, KeyCommand::NextTrack},
        {"PREVIOUS_TRACK", s.PREVIOUS_TRACK, ListClosed, KeyCommand::PreviousTrack},
        {"TOGGLE_SHUFFLE", s.TOGGLE_SHUFFLE, ListClosed, KeyCommand::ToggleShuffle},
        {"VOLUME_UP", s.VOLUME_UP, ListClosed, KeyCommand::VolumeUp},
        {"VOLUME_DOWN", s.VOLUME_DOWN, ListClosed, KeyCommand::VolumeDown},
        {"LIST_CHOOSE", s.LIST_CHOOSE, ListOpen, KeyCommand::ChooseTrack},
        {"LIST_SCROLL_UP", s.LIST_SCROLL_UP, ListOpen, KeyCommand::ScrollUp},
        {"LIST_SCROLL_DOWN", s.LIST_SCROLL_DOWN, ListOpen, KeyCommand::ScrollDown},
        // Fixed keys: Enter and the arrows share their commands with the
        // list settings, so those names stand for them.
        {"LIST_CHOOSE", 13, ListOpen, KeyCommand::ChooseTrack},
        {"LIST_SCROLL_UP", 38, ListOpen, KeyCommand::ScrollUp},
        {"LIST_SCROLL_DOWN", 40, ListOpen, KeyCommand::ScrollDown},
        {"the Left arrow (previous station)", 37, ListOpen, KeyCommand::PreviousStation},
        {"the Right arrow (next station)", 39, ListOpen, KeyCommand::NextStation},
    };
    static const char* const digits[9] = {"digit 1", "digit 2", "digit 3", "digit 4", "digit 5",
                                          "digit 6", "digit 7", "digit 8", "digit 9"};
    for (int d = 0; d < 9; ++d)
        keys.push_back({digits[d], 49 + d, ListClosed, KeyCommand::SelectStation});
    return keys;
}

// The name of the command a press of `code` gives in that mode, by the
// dispatch's own order. The poll runs before the reload, and a press it
// reports is not reported again, so a command on the reload key wins over
// reloading wherever the poll asks that key.
std::string Winner(const SettingsRecord& s, const std::vector<BoundKey>& keys, int32_t code,
                   bool listMode) {
    const KeyCommand command = PressedCommand(s, code, listMode);
    for (const BoundKey& key : keys)
        if (key.code == code && key.command == command && command != KeyCommand::None)
            return key.name;
    return "RELOAD_CONFIG_KEY";
}

void AddValueWarnings(const SettingsRecord& s, std::vector<CheckLine>& lines) {
    auto warn = [&](const std::string& text) { lines.push_back({CheckMark::Warning, text}); };
    for (const SettingKey& key : SettingKeys) {
        // The reload key's 0 and -1 have meanings of their own, below.
        if (!IsKeyCodeSetting(key) || std::string_view(key.key) == "RELOAD_CONFIG_KEY") continue;
        const char* name = key.key;
        const int32_t code = SettingField<int32_t>(s, key);
        // The rescan key is unbound by default: the watch finds new music on
        // its own, and the key is only for players who want it by hand.
        if (code == 0 && std::string_view(name) == "RESCAN_STATIONS_KEY") continue;
        if (code == 0)
            warn(std::string(name) + " is 0: the command has no key");
        else if (!IsKeyCode(code))
            warn(std::string(name) + " is " + std::to_string(code) +
                 ", outside the key codes 1 to 255: no key gives it, the command never fires");
    }
    const int32_t reload = s.RELOAD_CONFIG_KEY;
    if (reload == -1)
        warn(
            "RELOAD_CONFIG_KEY is -1: the settings file is read again on every frame (meant "
            "for adjusting the layout; set a key when done)");
    else if (reload != 0 && !IsKeyCode(reload))
        warn("RELOAD_CONFIG_KEY is " + std::to_string(reload) +
             ", outside the key codes 1 to 255: the settings are never reloaded");

    // Two commands on one key: a press gives the one the dispatch tests
    // first, in each mode where both are asked.
    const std::vector<BoundKey> keys = BoundKeys(s);
    std::vector<std::string> reported;
    for (size_t a = 0; a < keys.size(); ++a) {
        for (size_t b = a + 1; b < keys.size(); ++b) {
            const BoundKey& x = keys[a];
            const BoundKey& y = keys[b];
            const int both = x.modes & y.modes;
            if (x.code != y.code || !IsKeyCode(x.code) || both == 0 ||
                std::string_view(x.name) == y.name)
                continue;
            const std::string closed = both & ListClosed ? Winner(s, keys, x.code, false) : "";
            const std::string open = both & ListOpen ? Winner(s, keys, x.code, true) : "";
            std::string gives;
            // Only the list key and the reload key are asked in both modes,
            // and the list key wins in both.
            if (both == Always)
                gives = "a press gives only " + closed;
            else if (both == ListClosed)
                gives = "with the list closed a press gives only " + closed;
            else
                gives = "with the list open a press gives only " + open;
            const std::string text = std::string(x.name) + " and " + y.name + " are both key " +
                                     std::to_string(x.code) + ": two commands on one key, " + gives;
            if (std::find(reported.begin(), reported.end(), text) != reported.end()) continue;
            reported.push_back(text);
            warn(text);
        }
    }

    // Every number setting with a range of values that work as meant.
    for (const SettingKey& key : SettingKeys) {
        const SettingNote* note = FindSettingNote(key);
        if (note == nullptr || note->outside == nullptr || key.type != SettingType::Int) continue;
        const int32_t value = SettingField<int32_t>(s, key);
        if (value >= note->low && value <= note->high) continue;
        warn(std::string(key.key) + " is " + std::to_string(value) + ": " + note->outside);
    }
    for (const auto& [name, scale] : {std::pair{"TEXT_SCALE", s.TEXT_SCALE},
                                      std::pair{"STATION_TEXT_SCALE", s.STATION_TEXT_SCALE}})
        if (scale.x <= 0.0f || scale.y <= 0.0f)
            warn(std::string(name) + " is " + SettingNumberText(scale.x) + " " +
                 SettingNumberText(scale.y) +
                 ": a scale of 0 or below does not show the text as meant");
}

// The device's picture at its resting place on a 640 x 480 screen, with the
// plug-in's own conversion from the virtual screen.
void AddPlacementWarning(const SettingsRecord& s, std::vector<CheckLine>& lines) {
    const float left = sx(s.JUKELO_POS.left) + sx(s.JUKELO_OFFSET.x);
    const float right = sx(s.JUKELO_POS.right) + sx(s.JUKELO_OFFSET.x);
    const float height = float(HostScreenHeight());
    const float top = height - sy(s.JUKELO_POS.top) - sy(s.JUKELO_OFFSET.y);
    const float bottom = height - sy(s.JUKELO_POS.bottom) - sy(s.JUKELO_OFFSET.y);
    const float width = float(HostScreenWidth());
    const std::string where = "x " + SettingNumberText(left) + " to " + SettingNumberText(right) +
                              ", y " + SettingNumberText(top) + " to " + SettingNumberText(bottom);
    if (left >= right || top >= bottom) {
        lines.push_back(
            {CheckMark::Warning, "JUKELO_POS gives the device no area (" + where +
                                     " at 640 x 480): left must be below right, bottom below top"});
    } else if (right <= 0.0f || left >= width || bottom <= 0.0f || top >= height) {
        lines.push_back({CheckMark::Warning, "the device lies off screen at 640 x 480 (" + where +
                                                 "): see JUKELO_POS and JUKELO_OFFSET"});
    } else if (left < 0.0f || right > width || top < 0.0f || bottom > height) {
        lines.push_back({CheckMark::Warning, "the device lies partly off screen at 640 x 480 (" +
                                                 where + "): see JUKELO_POS and JUKELO_OFFSET"});
    }
}

}  // namespace

void AddSettingValueWarnings(const SettingsRecord& settings, std::vector<CheckLine>& lines) {
    AddValueWarnings(settings, lines);
    AddPlacementWarning(settings, lines);
}
