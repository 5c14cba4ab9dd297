#pragma once

// A picture the simulated host shows instead of its plain scene colour, so the
// device can be seen over a real screenshot of the host.

#include <string>

#include "backends/sim/media/sim_framebuffer.h"

// Loads a PNG file as the backdrop; false with `error` set (and the backdrop
// unchanged) when it cannot be read.
bool SimLoadBackdropPng(const std::string& path, std::string& error);
// Back to the plain scene colour.
void SimClearBackdrop();

// Fills the frame with the backdrop, scaled to the frame's size; false when
// there is no backdrop. The scaled picture is kept until the size changes.
bool SimFillWithBackdrop(SimFramebuffer& frame);
