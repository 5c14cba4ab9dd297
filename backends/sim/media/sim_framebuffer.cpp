#include "backends/sim/media/sim_framebuffer.h"

SimFramebuffer& Framebuffer() {
    static SimFramebuffer framebuffer;
    return framebuffer;
}

void BlendPixel(int32_t x, int32_t y, RGBA colour, uint8_t coverage) {
    SimFramebuffer& frame = Framebuffer();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    const uint32_t alpha = (uint32_t(colour.alpha) * coverage + 127) / 255;
    if (alpha == 0) return;
    uint8_t* pixel = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
    const uint8_t source[3] = {colour.red, colour.green, colour.blue};
    for (int c = 0; c < 3; ++c)
        pixel[c] = uint8_t((source[c] * alpha + pixel[c] * (255 - alpha) + 127) / 255);
    pixel[3] = 255;  // the screen itself is opaque
}
