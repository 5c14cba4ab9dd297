/*
 * Turns the bytes of a texture dictionary into RGBA textures and back. Reading goes down from the
 * dictionary chunk to each texture chunk and its data block, where the header fields settle a
 * Layout, the Layout gives the byte count each level must have, and level 0 is decoded last, as
 * DXT blocks, palette indices or plain pixels. The first fault ends the whole read, and its reason
 * travels up in why. Writing checks all textures before it puts out a byte, and stores one plain
 * form that the reader here accepts. Both directions share the size rule in TxdSizeProblem.
 */
#include "formats/texture_dictionary_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/little_endian.h"

// The file is a tree of chunks, each a 12-byte header (type, size of what
// follows, library stamp) and its data. Every size is checked against its
// parent before anything inside is read, so a reader never leaves the bytes
// it was given.

namespace {

constexpr uint32_t ChunkStruct = 0x01;
constexpr uint32_t ChunkExtension = 0x03;
constexpr uint32_t ChunkTexture = 0x15;
constexpr uint32_t ChunkDictionary = 0x16;
// The host's own files carry this stamp; a reader takes any.
constexpr uint32_t LibraryStamp = 0x0800FFFF;
constexpr size_t ChunkHeaderBytes = 12;

constexpr uint32_t PlatformDirect3D8 = 8;
// Platform 4, filter and addressing 4, two names of 32, raster format 4, alpha flag 4, two sides
// of 2 and four single bytes: 88.
constexpr size_t TextureHeaderBytes = 88;
constexpr size_t NameBytes = 32;
constexpr uint32_t MaxSide = 1024;
constexpr uint8_t FilterLinear = 2;
constexpr uint8_t AddressWrapBoth = 0x11;
constexpr uint8_t RasterTypeTexture = 4;

struct Chunk {
    uint32_t type = 0;
    std::span<const uint8_t> data;  // everything after the header
};

// Takes the chunk at the start of `bytes` and moves `bytes` past it.
bool TakeChunk(std::span<const uint8_t>& bytes, Chunk& chunk, std::string& why, const char* what) {
    if (bytes.size() < ChunkHeaderBytes) {
        why = std::string(what) + ": chunk header cut short";
        return false;
    }
    const uint32_t size = LoadLe32(bytes.data() + 4);
    // The bytes left are known to be at least 12, so this subtraction cannot wrap; adding 12 to a
    // size near the 32-bit limit could, where size_t has 32 bits.
    if (size > bytes.size() - ChunkHeaderBytes) {
        why = std::string(what) + ": chunk size " + std::to_string(size) +
              " runs past its parent (" + std::to_string(bytes.size() - ChunkHeaderBytes) +
              " bytes left)";
        return false;
    }
    // Reached only when the chunk fits, so a failed call leaves both bytes and chunk as they were.
    // The type has to be read before bytes moves on.
    chunk.type = LoadLe32(bytes.data());
    chunk.data = bytes.subspan(ChunkHeaderBytes, size);
    bytes = bytes.subspan(ChunkHeaderBytes + size);
    return true;
}

// v & (v - 1) clears the lowest set bit, so a power of two leaves nothing: 64 & 63 is 0, but 96 &
// 95 is 64. Zero would pass that test too and is ruled out first.
bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The top bits are repeated in the empty low ones so that the full range is reached: 31 gives 248
// | 7 = 255, 16 gives 128 | 4 = 132, and 0 stays 0.
uint8_t Expand5(uint32_t v) { return uint8_t(v << 3 | v >> 2); }
uint8_t Expand6(uint32_t v) { return uint8_t(v << 2 | v >> 4); }

// Asked for palettes and DXT blocks too: there the pixel format does not say how pixels are
// stored, but still says whether their alpha counts.
bool FormatHasAlpha(uint32_t pixelFormat) {
    return pixelFormat == TxdFormat1555 || pixelFormat == TxdFormat4444 ||
           pixelFormat == TxdFormat8888;
}

// Bytes per pixel of an uncompressed, unpaletted format; 0 for an unknown one.
uint32_t BytesPerPixel(uint32_t pixelFormat) {
    // The 0 is also how ReadTextureBlock refuses a format, so a format added here is accepted from
    // files at once and needs its decoding in DecodePlain or DecodeWord.
    switch (pixelFormat) {
        case TxdFormat8888:
        case TxdFormat888:
            return 4;
        case TxdFormat1555:
        case TxdFormat565:
        case TxdFormat4444:
        case TxdFormat555:
            return 2;
        case TxdFormatLum8:
            return 1;
        default:
            return 0;
    }
}

// Red has the highest colour bits and blue the lowest. Shifts bind tighter than &, so w >> 11 & 31
// shifts first: 0xF800 as 565 gives red 31, which becomes 255, with green and blue 0. A 4-bit
// value times 17 repeats its nibble: 8 gives 136, 15 gives 255.
void DecodeWord(uint32_t pixelFormat, uint32_t w, uint8_t* out) {
    switch (pixelFormat) {
        case TxdFormat1555:
            out[0] = Expand5(w >> 10 & 31), out[1] = Expand5(w >> 5 & 31);
            out[2] = Expand5(w & 31), out[3] = (w & 0x8000) != 0 ? 255 : 0;
            break;
        case TxdFormat565:
            out[0] = Expand5(w >> 11 & 31), out[1] = Expand6(w >> 5 & 63);
            out[2] = Expand5(w & 31), out[3] = 255;
            break;
        case TxdFormat4444:
            out[0] = uint8_t((w >> 8 & 15) * 17), out[1] = uint8_t((w >> 4 & 15) * 17);
            out[2] = uint8_t((w & 15) * 17), out[3] = uint8_t((w >> 12 & 15) * 17);
            break;
        default:  // 555
            out[0] = Expand5(w >> 10 & 31), out[1] = Expand5(w >> 5 & 31);
            out[2] = Expand5(w & 31), out[3] = 255;
            break;
    }
}

// Checks no lengths: in must hold the format's bytes for each pixel, which ReadTextureBlock has
// matched against the level's byte count, and out must hold four per pixel.
void DecodePlain(uint32_t pixelFormat, const uint8_t* in, size_t pixels, uint8_t* out) {
    const uint32_t step = BytesPerPixel(pixelFormat);
    for (size_t i = 0; i < pixels; ++i, in += step, out += 4) {
        if (pixelFormat == TxdFormat8888 || pixelFormat == TxdFormat888) {
            // The file stores these pixels as B, G, R and a fourth byte, so the outer colours
            // change places. The fourth byte counts as alpha only in 8888.
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            out[3] = pixelFormat == TxdFormat8888 ? in[3] : 255;
        } else if (pixelFormat == TxdFormatLum8) {
            out[0] = out[1] = out[2] = in[0], out[3] = 255;
        } else {
            DecodeWord(pixelFormat, LoadLe16(in), out);
        }
    }
}

// The four colours of a DXT colour block. In the three-colour mode of DXT1
// the fourth is black, transparent where the texture uses alpha.
void BlockColours(const uint8_t* block, bool fourAlways, bool transparentBlack,
                  uint8_t colours[4][4]) {
    const uint32_t c0 = LoadLe16(block), c1 = LoadLe16(block + 2);
    DecodeWord(TxdFormat565, c0, colours[0]);
    DecodeWord(TxdFormat565, c1, colours[1]);
    for (int k = 0; k < 3; ++k) {
        const int a = colours[0][k], b = colours[1][k];
        // The order of the two stored colours, compared as raw 16-bit words, picks the mode. From
        // 255 and 0 the four-colour mode blends 170 and 85; the other mode has the midpoint 127
        // and then black.
        if (fourAlways || c0 > c1) {
            colours[2][k] = uint8_t((2 * a + b) / 3);
            colours[3][k] = uint8_t((a + 2 * b) / 3);
        } else {
            colours[2][k] = uint8_t((a + b) / 2);
            colours[3][k] = 0;
        }
    }
    colours[2][3] = 255;
    // Must repeat the test in the loop: a blended fourth colour is opaque, and only the black of
    // the three-colour mode can be transparent.
    colours[3][3] = (fourAlways || c0 > c1 || !transparentBlack) ? 255 : 0;
}

// Takes blocks row by row from the top and trusts in to hold all of them, the amount LevelBytes
// asks for.
void DecodeDxt(const uint8_t* in, uint32_t width, uint32_t height, bool dxt3, bool alpha,
               uint8_t* out) {
    // Rounded up, since a side of 1 or 2 still takes a whole block: (2 + 3) / 4 is 1.
    const uint32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            // A DXT3 block is 8 bytes of alpha followed by 8 of colour; a DXT1 block is the colour
            // part alone.
            const uint8_t* alphaBlock = dxt3 ? in : nullptr;
            const uint8_t* colourBlock = dxt3 ? in + 8 : in;
            in += dxt3 ? 16 : 8;
            uint8_t colours[4][4];
            BlockColours(colourBlock, dxt3, alpha, colours);
            // Two bits per pixel from the lowest up: the pixel at px 1, py 1 is number 5 and has
            // bits 10 and 11.
            const uint32_t indices = LoadLe32(colourBlock + 4);
            for (uint32_t py = 0; py < 4; ++py) {
                for (uint32_t px = 0; px < 4; ++px) {
                    const uint32_t x = bx * 4 + px, y = by * 4 + py;
                    // With a side of 1 or 2 the block reaches outside the picture; those pixels
                    // would land in another row or past the end of out.
                    if (x >= width || y >= height) continue;
                    const uint32_t i = py * 4 + px;
                    uint8_t* p = out + (size_t(y) * width + x) * 4;
                    std::memcpy(p, colours[indices >> (2 * i) & 3], 4);
                    // Replaces the opaque alpha just copied with the pixel's own 4 bits, low
                    // nibble first: pixel 5 is the high nibble of byte 2.
                    if (alphaBlock != nullptr)
                        p[3] = uint8_t((alphaBlock[i / 2] >> (4 * (i % 2)) & 15) * 17);
                }
            }
        }
    }
}

// A 4-bit palette is stored with 32 entries, of which the first 16 are used,
// and its pixels as one index byte each (this platform's renderer has no
// 4-bit format). Files that pack two indices into a byte, low nibble first,
// exist too: each level's own byte count tells which it holds.
constexpr uint32_t Palette4StoredEntries = 32;

// How the pixels are stored, worked out once from the header so that the depth check, the level
// sizes and the choice of decoder agree. ReadTextureBlock refuses dxt together with a palette.
struct Layout {
    uint32_t pixelFormat = 0;
    uint32_t paletteEntries = 0;  // entries stored: 0, 32 (4-bit) or 256 (8-bit)
    bool palette4 = false;
    bool dxt = false;
};

// Bytes a level of this size takes in the file (for a 4-bit palette, with one
// index byte per pixel).
size_t LevelBytes(const Layout& layout, uint8_t compression, uint32_t w, uint32_t h) {
    // The order of the tests matters, because compressed and paletted textures carry a pixel
    // format as well. An 8x8 level takes 32 bytes as DXT1, 64 as DXT3, 64 with a palette and 128
    // as 565; a paletted 8888 texture still has one byte per pixel.
    if (layout.dxt)
        return size_t((w + 3) / 4) * ((h + 3) / 4) * (compression == TxdCompressionDxt1 ? 8 : 16);
    if (layout.paletteEntries != 0) return size_t(w) * h;
    return size_t(w) * h * BytesPerPixel(layout.pixelFormat);
}

// The other byte count a 4-bit level may have: two indices to a byte.
size_t PackedPalette4Bytes(uint32_t w, uint32_t h) { return (size_t(w) * h + 1) / 2; }

// A 4-bit palette gives 4 even where each index fills a byte, and 888 gives 32 because of its
// unused fourth byte.
uint8_t ExpectedDepth(const Layout& layout) {
    if (layout.palette4) return 4;
    if (layout.paletteEntries != 0) return 8;
    return uint8_t(BytesPerPixel(layout.pixelFormat) * 8);
}

// The NUL must lie inside the 32-byte field, so a name has at most 31 bytes. Whatever follows the
// NUL is ignored, and name is untouched on failure.
bool ReadName(const uint8_t* field, std::string& name) {
    const void* end = std::memchr(field, 0, NameBytes);
    if (end == nullptr) return false;
    name.assign(reinterpret_cast<const char*>(field),
                size_t(static_cast<const uint8_t*>(end) - field));
    return true;
}

// Fills texture as it goes, so after a failure it is half filled and the caller must drop it. The
// steps build on each other: the name is read early so that later reasons can quote it, and pixels
// are decoded only when all levels have been measured.
bool ReadTextureBlock(std::span<const uint8_t> block, TxdTexture& texture, std::string& why) {
    if (block.size() < TextureHeaderBytes) {
        why = "texture header is " + std::to_string(block.size()) + " bytes, needs 88";
        return false;
    }
    const uint8_t* h = block.data();
    const uint32_t platform = LoadLe32(h);
    if (platform != PlatformDirect3D8) {
        why = "unknown platform " + std::to_string(platform) + " (only 8 is read)";
        return false;
    }
    std::string mask;
    if (!ReadName(h + 8, texture.name)) {
        why = "texture name has no terminating NUL";
        return false;
    }
    // Read only to insist on the terminator; the mask name itself is not kept.
    if (!ReadName(h + 8 + NameBytes, mask)) {
        why = "alpha-mask name of \"" + texture.name + "\" has no terminating NUL";
        return false;
    }
    const std::string who = "texture \"" + texture.name + "\": ";
    // The names end at 8 + 32 + 32 = 72, where the remaining fields start. Byte 86, where the
    // writer puts the raster type, is not looked at.
    texture.rasterFormat = LoadLe32(h + 72);
    texture.hasAlpha = LoadLe32(h + 76) != 0;
    texture.width = LoadLe16(h + 80);
    texture.height = LoadLe16(h + 82);
    texture.depth = h[84];
    texture.levels = h[85];
    texture.compression = h[87];
    // Has to come before the sizes are used: with sides from 1 to 1024 there are at most 1,048,576
    // pixels, so no product below can overflow.
    if (const std::string problem = TxdSizeProblem(texture.width, texture.height);
        !problem.empty()) {
        why = who + problem;
        return false;
    }
    Layout layout;
    layout.pixelFormat = texture.rasterFormat & TxdPixelFormatMask;
    // Applies to paletted and compressed textures too, since FormatHasAlpha relies on the format
    // for them later.
    if (BytesPerPixel(layout.pixelFormat) == 0) {
        why = who + "unknown pixel format 0x" + [&] {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", unsigned(layout.pixelFormat));
            return std::string(hex);
        }();
        return false;
    }
    const bool pal8 = (texture.rasterFormat & TxdFlagPalette8) != 0;
    const bool pal4 = (texture.rasterFormat & TxdFlagPalette4) != 0;
    if (pal8 && pal4) {
        why = who + "both palette flags are set";
        return false;
    }
    layout.paletteEntries = pal8 ? 256 : pal4 ? Palette4StoredEntries : 0;
    layout.palette4 = pal4;
    if (texture.compression != TxdCompressionNone && texture.compression != TxdCompressionDxt1 &&
        texture.compression != TxdCompressionDxt3) {
        why = who + "unknown compression " + std::to_string(texture.compression);
        return false;
    }
    layout.dxt = texture.compression != TxdCompressionNone;
    if (layout.dxt && layout.paletteEntries != 0) {
        why = who + "a compressed texture cannot have a palette";
        return false;
    }
    // Compressed textures give their depth loosely (16 is common); the blocks
    // decide the byte counts.
    if (!layout.dxt && texture.depth != ExpectedDepth(layout)) {
        why = who + "depth " + std::to_string(texture.depth) + " does not match its format (" +
              std::to_string(ExpectedDepth(layout)) + " expected)";
        return false;
    }
    // One level for each halving of the longer side down to 1: 64x16 allows 64, 32, 16, 8, 4, 2
    // and 1, so 7 levels. At 1024 the limit is 11, which keeps the shifts below at 10 or less.
    uint32_t maxLevels = 1;
    for (uint32_t side = std::max(texture.width, texture.height); side > 1; side /= 2) ++maxLevels;
    if (texture.levels == 0 || texture.levels > maxLevels) {
        why = who + std::to_string(texture.levels) + " levels for a " +
              std::to_string(texture.width) + "x" + std::to_string(texture.height) + " texture";
        return false;
    }

    std::span<const uint8_t> rest = block.subspan(TextureHeaderBytes);
    std::span<const uint8_t> palette;
    if (layout.paletteEntries != 0) {
        // The palette stands once, before level 0: 1024 bytes for 8-bit indices, 128 for 4-bit
        // ones.
        const size_t bytes = size_t(layout.paletteEntries) * 4;
        if (rest.size() < bytes) {
            why = who + "palette cut short";
            return false;
        }
        palette = rest.first(bytes);
        rest = rest.subspan(bytes);
    }
    std::span<const uint8_t> level0;
    for (uint32_t level = 0; level < texture.levels; ++level) {
        // The shorter side reaches 1 first and stays there: level 5 of 64x16 is 2x1, not 2x0.
        const uint32_t w = std::max(1u, texture.width >> level);
        const uint32_t hgt = std::max(1u, texture.height >> level);
        if (rest.size() < 4) {
            why = who + "level " + std::to_string(level) + " byte count cut short";
            return false;
        }
        const uint32_t count = LoadLe32(rest.data());
        const size_t expected = LevelBytes(layout, texture.compression, w, hgt);
        // An 8x8 level with a 4-bit palette has 64 bytes, or 32 when packed. At 1x1 both forms
        // take one byte, and the level then counts as unpacked.
        const bool packed4 =
            layout.palette4 && count != expected && count == PackedPalette4Bytes(w, hgt);
        if (count != expected && !packed4) {
            why = who + "level " + std::to_string(level) + " holds " + std::to_string(count) +
                  " bytes, its size needs " + std::to_string(expected);
            return false;
        }
        if (rest.size() - 4 < count) {
            why = who + "level " + std::to_string(level) + " runs past the texture block";
            return false;
        }
        // Smaller levels are measured and passed over. level0 is a view into the file's bytes, so
        // these must outlive the decoding.
        if (level == 0) level0 = rest.subspan(4, count);
        rest = rest.subspan(4 + count);
    }

    const size_t pixels = size_t(texture.width) * texture.height;
    texture.rgba.assign(pixels * 4, 0);
    if (layout.dxt) {
        DecodeDxt(level0.data(), texture.width, texture.height,
                  texture.compression == TxdCompressionDxt3,
                  texture.hasAlpha || FormatHasAlpha(layout.pixelFormat), texture.rgba.data());
    } else if (layout.paletteEntries != 0) {
        // Palette entries are R, G, B, A; a palette of format 888 is opaque.
        // Packed 4-bit indices: the low nibble is the first of the two pixels.
        const bool opaque = !FormatHasAlpha(layout.pixelFormat);
        // The loop above let only two sizes through, so any size other than one byte per pixel
        // means two indices to a byte. Level 0 alone decides this.
        const bool packed = level0.size() != pixels;
        for (size_t i = 0; i < pixels; ++i) {
            const uint32_t index =
                packed ? uint32_t(level0[i / 2] >> (4 * (i % 2)) & 15) : uint32_t(level0[i]);
            // Only unpacked 4-bit palettes can fail here, with a byte of 32 or more: a packed
            // index ends at 15, and an 8-bit one at 255 within 256 entries.
            if (index >= layout.paletteEntries) {
                why = who + "pixel " + std::to_string(i) + " has index " + std::to_string(index) +
                      ", past its palette of " + std::to_string(layout.paletteEntries);
                texture.rgba.clear();
                return false;
            }
            uint8_t* out = &texture.rgba[i * 4];
            std::memcpy(out, &palette[size_t(index) * 4], 4);
            if (opaque) out[3] = 255;
        }
    } else {
        DecodePlain(layout.pixelFormat, level0.data(), pixels, texture.rgba.data());
    }
    return true;
}

// The pixels are decoded before the later children are looked at, so a texture that decodes well
// is still refused when a child after it has a wrong size.
bool ReadTexture(std::span<const uint8_t> data, TxdTexture& texture, std::string& why) {
    Chunk block;
    if (!TakeChunk(data, block, why, "texture")) return false;
    if (block.type != ChunkStruct) {
        why = "texture does not start with its data block";
        return false;
    }
    if (!ReadTextureBlock(block.data, texture, why)) return false;
    // The extension and any other children: checked for size, then skipped.
    while (!data.empty()) {
        Chunk child;
        if (!TakeChunk(data, child, why, ("texture \"" + texture.name + "\"").c_str()))
            return false;
    }
    return true;
}

// Needs textures and why empty on entry: the list's length is compared with the file's count, and
// an empty why shows that TakeChunk has given no reason of its own.
bool ReadDictionary(std::span<const uint8_t> file, std::vector<TxdTexture>& textures,
                    std::string& why) {
    // The type is looked at before the size, so that a file of another kind is called that and not
    // a chunk with a bad size.
    if (file.size() < ChunkHeaderBytes || LoadLe32(file.data()) != ChunkDictionary) {
        why = "not a texture dictionary (no dictionary chunk at the start)";
        return false;
    }
    Chunk dictionary;
    if (!TakeChunk(file, dictionary, why, "dictionary")) return false;
    // Bytes after the dictionary chunk are not the dictionary's; the host's
    // loader reads one chunk and stops.
    std::span<const uint8_t> data = dictionary.data;
    Chunk header;
    if (!TakeChunk(data, header, why, "dictionary") || header.type != ChunkStruct ||
        header.data.size() < 4) {
        if (why.empty()) why = "dictionary does not start with its 4-byte data block";
        return false;
    }
    // Only the first two of the four bytes are the count; the writer puts a device id in the other
    // two.
    const uint32_t count = LoadLe16(header.data.data());
    while (!data.empty()) {
        Chunk child;
        if (!TakeChunk(data, child, why, "dictionary")) return false;
        if (child.type != ChunkTexture) continue;
        // Checked before the surplus texture is decoded. Too few textures can only be noticed
        // after the loop.
        if (textures.size() == count) {
            why = "dictionary says " + std::to_string(count) + " textures but holds more";
            return false;
        }
        TxdTexture texture;
        if (!ReadTexture(child.data, texture, why)) return false;
        textures.push_back(std::move(texture));
    }
    if (textures.size() != count) {
        why = "dictionary says " + std::to_string(count) + " textures but holds " +
              std::to_string(textures.size());
        return false;
    }
    return true;
}

// Low byte first, and bits above 16 are dropped: 1024 goes out as 00 04. Callers pass values that
// fit.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// size is what follows the header and leaves out the header's own 12 bytes, as TakeChunk expects.
void PutChunkHeader(std::vector<uint8_t>& out, uint32_t type, size_t size) {
    PutU32(out, type);
    PutU32(out, uint32_t(size));
    PutU32(out, LibraryStamp);
}

}  // namespace

bool ReadTextureDictionary(std::span<const uint8_t> file, std::vector<TxdTexture>& textures,
                           std::string& why) {
    textures.clear();
    why.clear();
    if (ReadDictionary(file, textures, why)) return true;
    // Textures read before the fault are already in the list.
    textures.clear();
    return false;
}

std::vector<uint8_t> WriteTextureDictionary(const std::vector<TxdTexture>& textures,
                                            std::string& why) {
    why.clear();
    if (textures.size() > 0xFFFF) {
        why = "too many textures for one dictionary";
        return {};
    }
    // A separate pass, because the writing loop relies on it: names must fit their field and
    // pixels must come in whole groups of four.
    for (const TxdTexture& t : textures) {
        // A NUL inside the name is refused as well, since a reader would end the name there.
        if (t.name.size() >= NameBytes || t.name.find('\0') != std::string::npos) {
            why = "texture name \"" + t.name + "\" must be shorter than 32 bytes";
            return {};
        }
        if (const std::string problem = TxdSizeProblem(t.width, t.height); !problem.empty()) {
            why = "texture \"" + t.name + "\": " + problem;
            return {};
        }
        if (t.rgba.size() != size_t(t.width) * t.height * 4) {
            why = "texture \"" + t.name + "\": pixels do not match its size";
            return {};
        }
    }
    std::vector<uint8_t> body;
    PutChunkHeader(body, ChunkStruct, 4);
    PutU16(body, uint32_t(textures.size()));
    PutU16(body, 0);  // device id
    for (const TxdTexture& t : textures) {
        const size_t pixelBytes = t.rgba.size();
        // For a 2x2 texture the data block is 88 + 4 + 16 = 108 bytes. The texture chunk around it
        // is 12 + 108 + 12 = 132, counting the block's header and that of the empty extension.
        const size_t blockBytes = TextureHeaderBytes + 4 + pixelBytes;
        PutChunkHeader(body, ChunkTexture, ChunkHeaderBytes + blockBytes + ChunkHeaderBytes);
        PutChunkHeader(body, ChunkStruct, blockBytes);
        PutU32(body, PlatformDirect3D8);
        body.push_back(FilterLinear);
        body.push_back(AddressWrapBoth);
        PutU16(body, 0);
        // Zeroed first, and the name has at most 31 bytes, so a NUL always ends it.
        char name[NameBytes] = {};
        std::memcpy(name, t.name.data(), t.name.size());
        body.insert(body.end(), name, name + NameBytes);
        body.insert(body.end(), NameBytes, 0);  // no alpha mask
        // From here the order must match the offsets in ReadTextureBlock, from the raster format
        // at 72 to the compression at 87.
        PutU32(body, TxdFormat8888);
        PutU32(body, 1);  // has alpha
        PutU16(body, t.width);
        PutU16(body, t.height);
        // The depth has to be what ExpectedDepth gives for 8888, or the reader refuses the file.
        body.push_back(32);
        body.push_back(1);  // one level
        body.push_back(RasterTypeTexture);
        body.push_back(TxdCompressionNone);
        PutU32(body, uint32_t(pixelBytes));
        // The reverse of the swap in DecodePlain: R, G, B, A goes out as B, G, R, A.
        for (size_t i = 0; i < pixelBytes; i += 4) {
            const uint8_t bgra[4] = {t.rgba[i + 2], t.rgba[i + 1], t.rgba[i], t.rgba[i + 3]};
            body.insert(body.end(), bgra, bgra + 4);
        }
        PutChunkHeader(body, ChunkExtension, 0);
    }
    PutChunkHeader(body, ChunkExtension, 0);
    std::vector<uint8_t> file;
    file.reserve(ChunkHeaderBytes + body.size());
    PutChunkHeader(file, ChunkDictionary, body.size());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::string TxdSizeProblem(uint64_t width, uint64_t height) {
    const std::string size = "size " + std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0)
        return size + " has a side of 0: each side must be a power of two from 1 to 1024";
    // Must come before the power-of-two test, which casts to 32 bits: a width of 4,294,967,300
    // would shrink to 4 there and pass.
    if (width > MaxSide || height > MaxSide)
        return size + " is too large: each side must be a power of two up to 1024";
    if (!IsPowerOfTwo(uint32_t(width)) || !IsPowerOfTwo(uint32_t(height)))
        return size + " is not a power of two on each side (1 to 1024)";
    return {};
}

// Compression is asked first, then the palette flags, because such textures have a pixel format
// too: a DXT1 texture marked 565 is listed as DXT1.
std::string TxdPixelFormatName(const TxdTexture& texture) {
    if (texture.compression == TxdCompressionDxt1) return "DXT1";
    if (texture.compression == TxdCompressionDxt3) return "DXT3";
    if ((texture.rasterFormat & TxdFlagPalette8) != 0) return "PAL8";
    if ((texture.rasterFormat & TxdFlagPalette4) != 0) return "PAL4";
    switch (texture.rasterFormat & TxdPixelFormatMask) {
        case TxdFormat1555:
            return "1555";
        case TxdFormat565:
            return "565";
        case TxdFormat4444:
            return "4444";
        case TxdFormatLum8:
            return "LUM8";
        case TxdFormat8888:
            return "8888";
        case TxdFormat888:
            return "888";
        case TxdFormat555:
            return "555";
        default:
            return "unknown";
    }
}
