/*
 * Moves RGBA pixels between memory and PNG files through libpng's simplified interface, where one
 * png_image struct carries the size, the pixel format and the error text. Reading takes two steps,
 * the header first and the pixels second. A size query stops after the first step and so must
 * itself free what libpng keeps between the two.
 */
#include "formats/png_file.h"

#include <png.h>

bool ReadPngFile(const std::string& path, RgbaPicture& picture, std::string& error) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": not a readable PNG (" + image.message + ")";
        return false;
    }
    // Must be set between the two steps: PNG_IMAGE_SIZE and the finishing step both go by it, so
    // grey or paletted files also come out as 4 bytes per pixel, 16 bytes for a 2x2 picture.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        error = path + ": broken PNG (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height, std::string& error) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": not a readable PNG (" + image.message + ")";
        return false;
    }
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return true;
}

bool WritePngPixels(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba,
                    std::string& error) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) == 0) {
        error = "cannot write " + path + " (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const RgbaPicture& picture, std::string& error) {
    return WritePngPixels(path, picture.width, picture.height, picture.rgba.data(), error);
}
