#include "controls/host_controls.h"

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"

void FollowListWithHostControls(bool listOpen) {
    if (listOpen) {
        if (Settings.CONTROL_DISABLE_TOGGLE == 0 || Player.hostControlsDisabledByList) return;
        HostControlsDisabled() = 1;
        Player.hostControlsDisabledByList = true;
        return;
    }
    // Only what the plug-in wrote is undone: a 1 the host set for its own
    // reasons stays.
    if (!Player.hostControlsDisabledByList) return;
    HostControlsDisabled() = 0;
    Player.hostControlsDisabledByList = false;
}
