/*
 * Turns a key code into a command by comparing it with the settings and a few fixed keys; nothing
 * is changed here. HandledCommand settles which command wins, and PressedCommand puts two filters
 * before it: the code range and the keys asked in that mode. PollKeys asks the same keys, so a key
 * added to one belongs in the others.
 */
#include "controls/key_command.h"

#include "controls/key_dispatch.h"

bool IsKeyCode(int32_t code) { return code >= 1 && code <= 255; }

KeyCommand HandledCommand(const SettingsRecord& s, int32_t code, bool listMode) {
    if (code == s.BROWSE_LIST) return KeyCommand::ToggleList;
    if (listMode) {
        if (code == s.LIST_CHOOSE || code == EnterKey) return KeyCommand::ChooseTrack;
        if (code == s.LIST_SCROLL_UP || code == UpKey) return KeyCommand::ScrollUp;
        if (code == s.LIST_SCROLL_DOWN || code == DownKey) return KeyCommand::ScrollDown;
        if (code == LeftKey) return KeyCommand::PreviousStation;
        if (code == RightKey) return KeyCommand::NextStation;
    }
    // Codes that no list test took get here with the list open too: 50 then gives SelectStation,
    // while PressedCommand gives None because IsAsked leaves such digits out.
    if (code >= FirstDigitKey && code <= LastDigitKey) return KeyCommand::SelectStation;
    if (code == s.PREVIOUS_TRACK) return KeyCommand::PreviousTrack;
    if (code == s.NEXT_TRACK) return KeyCommand::NextTrack;
    if (code == s.TOGGLE_SHUFFLE) return KeyCommand::ToggleShuffle;
    if (code == s.VOLUME_UP) return KeyCommand::VolumeUp;
    if (code == s.VOLUME_DOWN) return KeyCommand::VolumeDown;
    return KeyCommand::None;
}

namespace {

// The codes the poll asks in each mode, the list key first in both.
bool IsAsked(const SettingsRecord& s, int32_t code, bool listMode) {
    if (code == s.BROWSE_LIST) return true;
    if (listMode)
        return code == s.LIST_CHOOSE || code == EnterKey || code == s.LIST_SCROLL_UP ||
               code == UpKey || code == s.LIST_SCROLL_DOWN || code == DownKey ||
               code == LeftKey || code == RightKey;
    return (code >= FirstDigitKey && code <= LastDigitKey) || code == s.PREVIOUS_TRACK ||
           code == s.NEXT_TRACK || code == s.TOGGLE_SHUFFLE || code == s.VOLUME_UP ||
           code == s.VOLUME_DOWN;
}

}  // namespace

KeyCommand PressedCommand(const SettingsRecord& s, int32_t code, bool listMode) {
    // A setting of 0 equals code 0 and would match below; the range test stops it.
    if (!IsKeyCode(code) || !IsAsked(s, code, listMode)) return KeyCommand::None;
    return HandledCommand(s, code, listMode);
}
