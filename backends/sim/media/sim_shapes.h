#pragma once

#include "backends/sim/sim_display.h"
#include "core/host_types.h"

void SimFillRect(const HostRect& rect, RGBA colour);
// The texture stretched over the rectangle and multiplied by the tint; the
// tint's alpha counts only when tintAlpha is set. No texture: the stand-in.
void SimDrawSpriteOver(const SimTexture* texture, const HostRect& rect, RGBA tint, bool tintAlpha,
                       bool linearFilter);

// Turns the kept sprite picture off (every sprite sampled again at each
// draw) or back on, and forgets it; for checks that keeping it changes no
// pixel.
void SimUseSpriteCache(bool on);
