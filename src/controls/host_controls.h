#pragma once

// The host's own player controls while the track list is open: with
// CONTROL_DISABLE_TOGGLE set when the list opens, they are disabled
// (HostControlsDisabled 1); closing the list enables them again exactly when
// opening disabled them, whatever the setting says by then, so a reload in
// between can never leave the player unable to move.
void FollowListWithHostControls(bool listOpen);
