// The simulated host's drawing renderer: framebuffer, FreeType text, PNG
// output. It registers itself with the host's display functions at load.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sim/media/sim_backdrop.h"
#include "backends/sim/media/sim_font.h"
#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/media/sim_shapes.h"
#include "backends/sim/sim_renderer.h"
#include "formats/png_file.h"

namespace {

// What a frame shows before anything is drawn: the backdrop, or the host's
// scene colour without one. Made once per screen size and backdrop, so a
// frame starts with copies of it.
struct Background {
    bool made = false;
    int32_t width = 0;
    int32_t height = 0;
    uint64_t backdropVersion = 0;
    std::vector<uint8_t> rgba;
};

Background& TheBackground() {
    static Background background;
    return background;
}

// True when the background was made again (a new size or backdrop).
bool PrepareBackground(int32_t width, int32_t height) {
    Background& background = TheBackground();
    const uint64_t version = SimBackdropVersion();
    if (background.made && background.width == width && background.height == height &&
        background.backdropVersion == version)
        return false;
    background.made = true;
    background.width = width;
    background.height = height;
    background.backdropVersion = version;
    std::vector<uint8_t>& rgba = background.rgba;
    rgba.resize(size_t(width) * size_t(height) * 4);
    if (rgba.empty() || SimPaintBackdrop(rgba.data(), width, height)) return true;
    const uint8_t scene[4] = {SimSceneColour.red, SimSceneColour.green, SimSceneColour.blue,
                              SimSceneColour.alpha};
    std::memcpy(rgba.data(), scene, sizeof scene);
    // Doubling copies: the filled part is copied onto the next part of equal size.
    for (size_t filled = 4; filled < rgba.size(); filled *= 2)
        std::memcpy(rgba.data() + filled, rgba.data(), std::min(filled, rgba.size() - filled));
    return true;
}

// The frame shows the background again. Only the box drawn over since the
// last frame began differs from it, so only that box is copied back, unless
// the size or the background changed.
void BeginFrame(int32_t width, int32_t height) {
    SimFramebuffer& frame = Framebuffer();
    const bool resized = frame.width != width || frame.height != height;
    const bool newBackground = PrepareBackground(width, height);
    frame.width = width;
    frame.height = height;
    // Resizing allocates only when the screen grows; an unchanged size reuses it.
    frame.rgba.resize(size_t(width) * size_t(height) * 4);
    const std::vector<uint8_t>& background = TheBackground().rgba;
    if (resized || newBackground || !frame.restoreDrawnBoxOnly) {
        if (!frame.rgba.empty())
            std::memcpy(frame.rgba.data(), background.data(), frame.rgba.size());
    } else if (frame.drawnRight > frame.drawnLeft) {
        const size_t rowBytes = size_t(width) * 4;
        const size_t from = size_t(frame.drawnLeft) * 4;
        const size_t bytes = size_t(frame.drawnRight - frame.drawnLeft) * 4;
        for (int32_t y = frame.drawnTop; y < frame.drawnBottom; ++y)
            std::memcpy(frame.rgba.data() + size_t(y) * rowBytes + from,
                        background.data() + size_t(y) * rowBytes + from, bytes);
    }
    frame.drawnLeft = frame.drawnTop = frame.drawnRight = frame.drawnBottom = 0;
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
    std::string error;
    return WritePngPixels(path, uint32_t(frame.width), uint32_t(frame.height), frame.rgba.data(),
                          error);
}

constexpr SimRendererFunctions MediaRenderer = {
    BeginFrame, SimFillRect, SimDrawSpriteOver, SimFontTextWidth, SimFontPrint, Pixel,
    Width,      Height,      WritePng,
};

struct Registration {
    Registration() { SimRegisterRenderer(&MediaRenderer); }
} registration;

}  // namespace
