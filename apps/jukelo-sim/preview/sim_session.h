#pragma once

// One lifetime of the plug-in in the simulated host: the host set up on a game
// folder, graphics started, and at the end shut down again.

#include <string>

#include "apps/jukelo-sim/sim_options.h"

void StartSimSession(const SimOptions& options, const std::string& gameDir);
void EndSimSession();

// Applies a key down or up or a pause change to the host.
void ApplyScriptEvent(const ScriptEvent& event);
