// The key poll of each processed frame and the command of each key.

#include "controls/key_dispatch.h"

#include <algorithm>

#include "config/settings.h"
#include "controls/key_command.h"
#include "controls/host_controls.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "playback/station_selection.h"

namespace {

constexpr int32_t MaxVolume = 127;
constexpr int32_t VolumeStep = 2;

void AskAndHandle(int32_t code) {
    if (code != 0 && KeyPressed(code)) HandleKey(code);
}

void ToggleList() {
    Player.listMode = !Player.listMode;
    FollowListWithHostControls(Player.listMode);
    if (Player.listMode) {
        // On an empty station previous-track leaves the index at -1; the
        // list has no row -1, so its cursor stays on the first row.
        Player.listCursor = std::max(HostUserTrackIndex(), 0);
        Player.listFade = 255.0f;
        Player.listFadeStep = 0.0f;
    }
}

void ChooseListTrack() {
    FolderStation* station = CurrentFolderStation();
    if (station != nullptr && HostUserTrackIndex() != Player.listCursor) {
        HostUserTrackIndex() = Player.listCursor;
        // The slot keeps the chosen track too, as a track change by key does:
        // coming back to the station (its digit again, or from another
        // station) resumes the chosen track, not the one played before it.
        station->savedTrackIndex = Player.listCursor;
        StopStream();  // the playback service opens the chosen track next
    }
    Player.listFadeStep = -20.0f;  // the display fades the list out and closes it
}

void ChangeTrack(int32_t step) {
    StopStream();
    Player.trackStep = step;
    AdvanceTrack();
}

void ToggleShuffle() {
    // Takes effect at the next track change; the playing track goes on.
    if (FolderStation* station = CurrentFolderStation()) station->shuffle = !station->shuffle;
}

}  // namespace

void PollKeys() {
    ReadFrameKeys();
    if (KeyPressed(Settings.BROWSE_LIST)) HandleKey(Settings.BROWSE_LIST);

    // Read after the list key, so a list opened now takes list keys at once.
    if (Player.listMode) {
        AskAndHandle(Settings.LIST_CHOOSE);
        AskAndHandle(EnterKey);
        AskAndHandle(Settings.LIST_SCROLL_UP);
        AskAndHandle(UpKey);
        AskAndHandle(Settings.LIST_SCROLL_DOWN);
        AskAndHandle(DownKey);
        AskAndHandle(LeftKey);
        AskAndHandle(RightKey);
    } else {
        for (int32_t digit = FirstDigitKey; digit <= LastDigitKey; ++digit) AskAndHandle(digit);
        AskAndHandle(Settings.PREVIOUS_TRACK);
        AskAndHandle(Settings.NEXT_TRACK);
        AskAndHandle(Settings.TOGGLE_SHUFFLE);
        AskAndHandle(Settings.VOLUME_UP);
        AskAndHandle(Settings.VOLUME_DOWN);
    }

    ReleaseKeyLatches();
}

// The first test that matches acts; when two settings share a code, the order
// of tests in HandledCommand decides which command it is.
void HandleKey(int32_t code) {
    Player.trackStep = 0;
    switch (HandledCommand(Settings, code, Player.listMode)) {
        case KeyCommand::ToggleList:
            ToggleList();
            break;
        case KeyCommand::ChooseTrack:
            ChooseListTrack();
            break;
        case KeyCommand::ScrollUp:
            if (Player.listCursor > 0) --Player.listCursor;
            break;
        case KeyCommand::ScrollDown:
            if (Player.listCursor < HostUserTrackCount() - 1) ++Player.listCursor;
            break;
        case KeyCommand::PreviousStation:
            StepStation(-1);
            break;
        case KeyCommand::NextStation:
            StepStation(+1);
            break;
        case KeyCommand::SelectStation:
            SelectStation(code - FirstDigitKey);
            break;
        case KeyCommand::PreviousTrack:
            ChangeTrack(-1);
            break;
        case KeyCommand::NextTrack:
            ChangeTrack(+1);
            break;
        case KeyCommand::ToggleShuffle:
            ToggleShuffle();
            break;
        case KeyCommand::VolumeUp:
            if (Player.volume < MaxVolume)
                Player.volume = std::min(Player.volume + VolumeStep, MaxVolume);
            ApplyVolume(Player.volume);  // also when the volume stayed
            break;
        case KeyCommand::VolumeDown:
            if (Player.volume > 0) Player.volume = std::max(Player.volume - VolumeStep, 0);
            ApplyVolume(Player.volume);
            break;
        case KeyCommand::None:
            break;
    }
}

void ApplyVolume(int32_t volume) {
    if (Player.stream != nullptr && Player.streamApi.AIL_set_stream_volume != nullptr)
        Player.streamApi.AIL_set_stream_volume(Player.stream, volume);
}
