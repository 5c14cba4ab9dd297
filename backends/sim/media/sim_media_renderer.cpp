// The simulated host's drawing renderer: framebuffer, FreeType text, PNG
// output. It registers itself with the host's display functions at load.

#include <png.h>

#include <algorithm>
#include <cstring>

#include "backends/sim/media/sim_font.h"
#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/media/sim_shapes.h"
#include "backends/sim/sim_renderer.h"

namespace {

void BeginFrame(int32_t width, int32_t height) {
    SimFramebuffer& frame = Framebuffer();
    frame.width = width;
    frame.height = height;
    // Resizing allocates only when the screen grows; an unchanged size reuses it.
    frame.rgba.resize(size_t(width) * size_t(height) * 4);
    if (frame.rgba.empty()) return;
    const uint8_t scene[4] = {SimSceneColour.red, SimSceneColour.green, SimSceneColour.blue,
                              SimSceneColour.alpha};
    std::memcpy(frame.rgba.data(), scene, sizeof scene);
    // Doubling copies: the filled part is copied onto the next part of equal size.
    for (size_t filled = 4; filled < frame.rgba.size(); filled *= 2)
        std::memcpy(frame.rgba.data() + filled, frame.rgba.data(),
                    std::min(filled, frame.rgba.size() - filled));
}

RGBA Pixel(int32_t x, int32_t y) {
    const SimFramebuffer& frame = Framebuffer();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return RGBA{0, 0, 0, 255};
    const uint8_t* p = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

int32_t Width() { return Framebuffer().width; }

int32_t Height() { return Framebuffer().height; }

bool WritePng(const char* path) {
    const SimFramebuffer& frame = Framebuffer();
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(frame.width);
    image.height = png_uint_32(frame.height);
    image.format = PNG_FORMAT_RGBA;
    const bool written =
        png_image_write_to_file(&image, path, 0, frame.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

constexpr SimRendererFunctions MediaRenderer = {
    BeginFrame, SimFillRect, SimDrawSpriteOver, SimFontTextWidth, SimFontPrint, Pixel,
    Width,      Height,      WritePng,
};

struct Registration {
    Registration() { SimRegisterRenderer(&MediaRenderer); }
} registration;

}  // namespace
