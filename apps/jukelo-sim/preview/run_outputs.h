#pragma once

// The files a run writes, the same for the window and a headless run.

#include "apps/jukelo-sim/sim_options.h"

// Makes the folder of --screenshot-every; false (with a message) when it
// cannot be made.
bool PrepareFrameShots(const SimOptions& options);

// Writes frame `frame` into the --screenshot-every folder when it is one of
// every K; false (with a message) when it cannot be written.
bool WriteFrameShot(const SimOptions& options, int frame);

// The last frame's picture and the player's state, when asked for; false
// (with a message naming the file) when one cannot be written.
bool WriteEndFiles(const SimOptions& options);
