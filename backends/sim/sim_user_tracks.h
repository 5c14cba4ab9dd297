#pragma once

// The host's own user-track player: list building and freeing reached through
// its two call sites until the plug-in patches them.
void SimHostBuildUserTracks();
void SimHostFreeUserTracks();
void SimHostUserTracksReset();
