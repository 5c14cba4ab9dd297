#pragma once

#include <string>

#include "apps/jukelo-sim/sim_options.h"

// The exit status when no window can be opened (no display): a failure like
// any other, its message starting with NoDisplayMessage.
inline constexpr int NoDisplayStatus = 1;
inline constexpr const char* NoDisplayMessage = "jukelo-sim: no window";

// Shows the host's screen in a window with real time, keyboard and sound until
// the window is closed (or `maxFrames` have run). Returns the exit status.
int RunWindow(const SimOptions& options, const std::string& gameDir);
