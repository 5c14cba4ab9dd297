#include "backends/sim/media/sim_framebuffer.h"

// Constant-initialised, so it exists before any global constructor draws.
constinit SimFramebuffer SimTheFramebuffer;
