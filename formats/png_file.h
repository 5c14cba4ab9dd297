#pragma once

// PNG pictures as RGBA pixels, rows from the top (libpng).

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// False, with `error` set, when the file cannot be read as a PNG.
bool ReadPngFile(const std::string& path, RgbaPicture& picture, std::string& error);
// The picture's size from its header alone, nothing decoded: a size can be
// refused before a picture of any size is read whole.
bool ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height, std::string& error);
// False, with `error` set, when the file cannot be written.
bool WritePngFile(const std::string& path, const RgbaPicture& picture, std::string& error);
// The same for pixels held elsewhere: `rgba` is width x height x 4 bytes.
bool WritePngPixels(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba,
                    std::string& error);
