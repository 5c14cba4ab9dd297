#pragma once

// What a press of a key does, as the key poll and HandleKey deliver it: the
// one answer for the dispatch itself, the device's hints (which must name
// only a key that does what they say) and the installation check (which
// names the command that wins when two share a key).

#include <cstdint>

#include "config/settings.h"

enum class KeyCommand : uint8_t {
    None,
    ToggleList,
    ChooseTrack,
    ScrollUp,
    ScrollDown,
    PreviousStation,
    NextStation,
    SelectStation,  // a digit: folder station code - 49
    PreviousTrack,
    NextTrack,
    ToggleShuffle,
    VolumeUp,
    VolumeDown,
};

// The codes the poll can ever report: the Windows virtual-key codes 1 to
// 255. 0 names no key, and other values never fire.
bool IsKeyCode(int32_t code);

// HandleKey's command for `code`: its tests in their order, the first that
// matches deciding, so that of two settings on one code the earlier test wins.
KeyCommand HandledCommand(const SettingsRecord& settings, int32_t code, bool listMode);

// What a press of `code` gives with the list open or closed: nothing unless
// it is a key code the poll asks in that mode, else HandleKey's command.
KeyCommand PressedCommand(const SettingsRecord& settings, int32_t code, bool listMode);
