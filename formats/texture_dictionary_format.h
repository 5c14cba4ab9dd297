#pragma once

// The host's texture dictionary file (models\jukelo_iii.txd and a skin maker's
// own files), read and written in memory. No file access here: the simulated
// host, the txd tool and the fuzz target hand in and take out bytes.
//
// A reader takes what the host's own loader takes: every listed pixel format,
// 8- and 4-bit palettes, DXT1 and DXT3 blocks, mipmapped textures (level 0 is
// decoded). A file with any fault is refused whole, with a reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Raster format: a pixel format in bits 8 to 11 plus flags.
inline constexpr uint32_t TxdFormat1555 = 0x0100;
inline constexpr uint32_t TxdFormat565 = 0x0200;
inline constexpr uint32_t TxdFormat4444 = 0x0300;
inline constexpr uint32_t TxdFormatLum8 = 0x0400;
inline constexpr uint32_t TxdFormat8888 = 0x0500;
inline constexpr uint32_t TxdFormat888 = 0x0600;
inline constexpr uint32_t TxdFormat555 = 0x0A00;
inline constexpr uint32_t TxdPixelFormatMask = 0x0F00;
inline constexpr uint32_t TxdFlagAutoMipmaps = 0x1000;
inline constexpr uint32_t TxdFlagPalette8 = 0x2000;
inline constexpr uint32_t TxdFlagPalette4 = 0x4000;
inline constexpr uint32_t TxdFlagMipmaps = 0x8000;

// Compression byte of the texture block.
inline constexpr uint8_t TxdCompressionNone = 0;
inline constexpr uint8_t TxdCompressionDxt1 = 1;
inline constexpr uint8_t TxdCompressionDxt3 = 3;

// One texture of a dictionary. The reader fills every field; the writer uses
// name, width, height and rgba (it always writes 8888, one level).
struct TxdTexture {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rasterFormat = 0;  // pixel format and flags, as in the file
    uint8_t depth = 0;          // bits per pixel, as in the file
    uint8_t levels = 0;         // mipmap levels in the file, 1 = none
    uint8_t compression = 0;    // TxdCompression*
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // level 0, width x height x 4 bytes R G B A, rows from the top
};

// Reads a whole dictionary. On success `textures` holds every texture in file
// order; on failure it is empty and `why` says in plain English what is wrong.
bool ReadTextureDictionary(std::span<const uint8_t> file, std::vector<TxdTexture>& textures,
                           std::string& why);

// Writes a dictionary holding these textures as the host's own files do:
// 8888 with alpha, one level, linear filter, wrap addressing, empty
// extensions. Empty, with `why` set, when a texture cannot be stored (a name
// of 32 bytes or more, a size that is zero, above 1024 or not a power of two,
// or pixels that do not match the size).
std::vector<uint8_t> WriteTextureDictionary(const std::vector<TxdTexture>& textures,
                                            std::string& why);

// What is wrong with a texture of this size for the host (each side a power
// of two from 1 to 1024), in plain English; empty when nothing is.
std::string TxdSizeProblem(uint64_t width, uint64_t height);

// A short name of a texture's pixel format for listings: "8888", "565",
// "PAL8", "PAL4", "DXT1", "DXT3", ...
std::string TxdPixelFormatName(const TxdTexture& texture);
