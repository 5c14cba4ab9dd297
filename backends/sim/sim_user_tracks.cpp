#include "backends/sim/sim_user_tracks.h"

// The host's own list routines arrive with the takeover.
void SimHostBuildUserTracks() {}
void SimHostFreeUserTracks() {}
void SimHostUserTracksReset() {}
