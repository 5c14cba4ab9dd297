#pragma once

#include <string>

#include "apps/jukelo-sim/sim_options.h"

// Runs the plug-in without window or sound device on a virtual clock, applying
// the script and writing the requested pictures, audio and state. Returns the
// program's exit status.
int RunHeadless(const SimOptions& options, const std::string& gameDir);
