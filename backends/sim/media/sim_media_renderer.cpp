// The simulated host's drawing renderer: framebuffer, FreeType text, PNG
// output. It registers itself with the host's display functions at load.

#include <png.h>

#include <algorithm>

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
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        frame.rgba[i] = SimSceneColour.red;
        frame.rgba[i + 1] = SimSceneColour.green;
        frame.rgba[i + 2] = SimSceneColour.blue;
        frame.rgba[i + 3] = SimSceneColour.alpha;
    }
}

RGBA Pixel(int32_t x, int32_t y) {
    const SimFramebuffer& frame = Framebuffer();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return RGBA{0, 0, 0, 255};
    const uint8_t* p = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

int32_t Width() {
    return Framebuffer().width;
}

int32_t Height() {
    return Framebuffer().height;
}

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
    BeginFrame, SimFillRect, SimDrawSpriteOver, SimFontTextWidth, SimFontPrint,
    Pixel,      Width,       Height,            WritePng,
};

struct Registration {
    Registration() { SimRegisterRenderer(&MediaRenderer); }
} registration;

}  // namespace
