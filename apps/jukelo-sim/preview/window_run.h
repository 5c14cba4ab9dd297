#pragma once

#include <string>

#include "apps/jukelo-sim/sim_options.h"

// The exit status when no window can be opened (no display).
inline constexpr int NoDisplayStatus = 3;

// Shows the host's screen in a window with real time, keyboard and sound until
// the window is closed (or `maxFrames` have run). Returns the exit status.
int RunWindow(const SimOptions& options, const std::string& gameDir);
