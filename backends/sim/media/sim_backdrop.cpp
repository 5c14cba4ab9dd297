/*
 * Keeps one RGBA picture for the whole program and paints it, stretched, into a buffer of the
 * caller's size. Loading replaces the picture and clearing empties it; both raise the version that
 * callers compare with one they saved. An empty pixel vector stands for no backdrop.
 */
#include "backends/sim/media/sim_backdrop.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/png_file.h"

namespace {

struct Backdrop {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

Backdrop& TheBackdrop() {
    static Backdrop backdrop;
    return backdrop;
}

uint64_t& Version() {
    static uint64_t version = 0;
    return version;
}

}  // namespace

bool SimLoadBackdropPng(const std::string& path, std::string& error) {
    RgbaPicture picture;
    // Reading into a local picture leaves the current backdrop and version alone on failure.
    if (!ReadPngFile(path, picture, error)) {
        error = "cannot read backdrop: " + error;
        return false;
    }
    if (picture.width == 0 || picture.height == 0) {
        error = "cannot read backdrop " + path + ": it has no pixels";
        return false;
    }
    Backdrop& backdrop = TheBackdrop();
    backdrop = Backdrop{};
    ++Version();
    backdrop.width = int32_t(picture.width);
    backdrop.height = int32_t(picture.height);
    backdrop.rgba = std::move(picture.rgba);
    return true;
}

void SimClearBackdrop() {
    TheBackdrop() = Backdrop{};
    ++Version();
}

uint64_t SimBackdropVersion() { return Version(); }

bool SimPaintBackdrop(uint8_t* rgba, int32_t width, int32_t height) {
    const Backdrop& backdrop = TheBackdrop();
    if (backdrop.rgba.empty()) return false;
    // Nearest pixel: the backdrop is only a setting for the device.
    for (int32_t y = 0; y < height; ++y) {
        // The 64-bit product cannot overflow, and the result stays below the backdrop's height:
        // 1080 rows painted onto 720 take row 1078 for y = 719.
        const int32_t sy = int32_t(int64_t(y) * backdrop.height / height);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = int32_t(int64_t(x) * backdrop.width / width);
            const uint8_t* from = &backdrop.rgba[(size_t(sy) * size_t(backdrop.width) + sx) * 4];
            uint8_t* to = &rgba[(size_t(y) * size_t(width) + x) * 4];
            // Only the colour is copied; the picture's own alpha is ignored, not blended.
            std::memcpy(to, from, 3);
            to[3] = 255;  // the host's screen is opaque
        }
    }
    return true;
}
