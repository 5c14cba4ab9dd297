/*
 * Checks the texture dictionary writer and reader against each other and against files assembled
 * by the txd builder. Good files must decode level 0 to RGBA for each pixel format listed, while
 * broken ones must be refused whole with a reason. Small helpers build a valid Block, and the case
 * tables change it and wrap it into a file. The two parameterised suites then run one test for
 * each table entry, and the remaining tests cover writing, truncated files and chunks to be
 * skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/texture_dictionary_format.h"
#include "tests/support/txd_builder.h"

namespace {

using txd::Block;
using txd::Bytes;

bool Read(const Bytes& file, std::vector<TxdTexture>& textures, std::string& why) {
    return ReadTextureDictionary(file, textures, why);
}

// The bytes run 1, 8, 15, 22 and so on. A step of 7 does not repeat within 256 bytes, so swapped
// channels or shifted rows show up in the comparison.
TxdTexture Picture(const std::string& name, uint32_t width, uint32_t height) {
    TxdTexture texture;
    texture.name = name;
    texture.width = width;
    texture.height = height;
    for (uint32_t i = 0; i < width * height * 4; ++i) texture.rgba.push_back(uint8_t(i * 7 + 1));
    return texture;
}

TEST(TextureDictionaryFormat, WrittenDictionaryReadsBackWithEveryField) {
    std::string why;
    const Bytes file =
        WriteTextureDictionary({Picture("jk_2001", 4, 2), Picture("second", 1, 8)}, why);
    ASSERT_FALSE(file.empty()) << why;
    std::vector<TxdTexture> textures;
    ASSERT_TRUE(Read(file, textures, why)) << why;
    ASSERT_EQ(textures.size(), 2u);
    // The pictures are built again instead of being kept, which works because Picture gives the
    // same bytes for the same arguments.
    for (const TxdTexture& expected : {Picture("jk_2001", 4, 2), Picture("second", 1, 8)}) {
        const TxdTexture& got = expected.name == "jk_2001" ? textures[0] : textures[1];
        EXPECT_EQ(got.name, expected.name);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_EQ(got.rgba, expected.rgba);
        EXPECT_EQ(got.rasterFormat, TxdFormat8888);
        EXPECT_EQ(got.depth, 32);
        EXPECT_EQ(got.levels, 1);
        EXPECT_EQ(got.compression, TxdCompressionNone);
        EXPECT_TRUE(got.hasAlpha);
        EXPECT_EQ(TxdPixelFormatName(got), "8888");
    }
}

TEST(TextureDictionaryFormat, WriterLaysOutTheFileAsTheHostsOwn) {
    std::string why;
    TxdTexture one = Picture("jk_2001", 1, 1);
    one.rgba = {0x11, 0x22, 0x33, 0x44};
    const Bytes file = WriteTextureDictionary({one}, why);
    Block block;  // the builder's defaults are the host's own choices
    // The file stores blue, green, red, alpha, so RGBA 11 22 33 44 becomes 33 22 11 44. The
    // comparison below covers the whole file, headers included.
    block.levelData = {{0x33, 0x22, 0x11, 0x44}};
    EXPECT_EQ(file, txd::File({block}));
}

// The bad pictures are a name of 32 characters, a width of 3 that is no power of two, a width of
// 2048, a width of 0, and 15 pixel bytes where 2 x 2 x 4 = 16 are needed.
TEST(TextureDictionaryFormat, WriterRefusesWhatTheHostCannotLoad) {
    TxdTexture longName = Picture(std::string(32, 'n'), 2, 2);
    TxdTexture odd = Picture("odd", 3, 2);
    TxdTexture huge = Picture("huge", 2048, 1);
    TxdTexture empty = Picture("empty", 0, 4);
    TxdTexture shortPixels = Picture("short", 2, 2);
    shortPixels.rgba.pop_back();
    for (const TxdTexture& bad : {longName, odd, huge, empty, shortPixels}) {
        std::string why;
        // A good picture goes first to show that one bad one refuses the whole dictionary and no
        // partial file comes back.
        EXPECT_TRUE(WriteTextureDictionary({Picture("fine", 2, 2), bad}, why).empty()) << bad.name;
        EXPECT_NE(why, "") << bad.name;
    }
}

struct FormatCase {
    const char* name;
    Block block;
    const char* formatName;
    Bytes firstPixels;  // RGBA of the first pixels of level 0
};

// GoogleTest finds this overload by argument type and prints the case's name; without it a failure
// would dump the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// The height stays at the builder's single row, so the default width of 2 needs 8 bytes at 32
// bits, 4 at 16 bits and 2 at 8 bits.
Block Plain(uint32_t raster, uint8_t depth, Bytes pixels, uint16_t width = 2) {
    Block b;
    b.rasterFormat = raster;
    b.depth = depth;
    b.width = width;
    b.levelData = {std::move(pixels)};
    return b;
}

// Byte i holds i modulo 256, so entry n starts at 4n: entry 1 is 4, 5, 6, 7 and entry 255 is 252,
// 253, 254, 255. Expected colours can be read straight from the index.
Bytes Palette(uint32_t entries) {
    Bytes p(entries * 4, 0);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i);
    return p;
}

Block Paletted(uint32_t raster, uint8_t depth, uint32_t entries, Bytes indices) {
    Block b = Plain(raster, depth, std::move(indices));
    b.palette = Palette(entries);
    return b;
}

// One 4 x 4 block, 8 bytes for DXT1 and 16 for DXT3. The index byte 0xE4 is 11 10 01 00 in binary
// and is read from the low bits, so the first four pixels use colours 0, 1, 2 and 3. If the first
// end colour is the larger number, colours 2 and 3 are mixed in thirds (170 and 85 from 255 and
// 0). Otherwise colour 2 is the halfway mix, 127, and colour 3 is transparent.
Block Dxt(uint8_t compression, uint32_t raster, Bytes blocks) {
    Block b = Plain(raster, 16, std::move(blocks), 4);
    b.height = 4;
    b.compression = compression;
    return b;
}

std::vector<FormatCase> FormatCases() {
    Block mipmapped = Plain(0x8500, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    mipmapped.height = 2;
    mipmapped.levels = 2;
    // Level 1 is a single pixel with a value found nowhere in level 0, so decoding the wrong level
    // would be noticed.
    mipmapped.levelData.push_back({99, 99, 99, 99});
    Block palettedMipmaps = Paletted(0xA500, 8, 256, {1, 2, 3, 4});
    palettedMipmaps.height = 2;
    palettedMipmaps.levels = 2;
    palettedMipmaps.levelData.push_back({0});
    // 16-bit pixels are little-endian and each channel is stretched to 0 to 255. In Argb4444 the
    // bytes 0x34, 0x12 make 0x1234: alpha 1, red 2, green 3, blue 4, each times 17, giving 34, 51,
    // 68 and alpha 17. In Argb1555 the value 0x001F is blue with its alpha bit clear, so alpha is
    // 0, while Xrgb555 reads 0x801F as opaque blue. DXT3 keeps four alpha bits per pixel, low
    // nibble first: 0xF0, 0x8F give 0, 255, 255 and 136.
    return {
        {"Bgra8888",
         Plain(0x0500, 32, {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}),
         "8888",
         {0x30, 0x20, 0x10, 0x40, 3, 2, 1, 4}},
        {"Bgr888IsOpaque",
         Plain(0x0600, 32, {0x10, 0x20, 0x30, 0x00, 1, 2, 3, 9}),
         "888",
         {0x30, 0x20, 0x10, 255, 3, 2, 1, 255}},
        {"Rgb565",
         Plain(0x0200, 16, {0x00, 0xF8, 0xE0, 0x07}),
         "565",
         {255, 0, 0, 255, 0, 255, 0, 255}},
        {"Argb1555",
         Plain(0x0100, 16, {0x00, 0xFC, 0x1F, 0x00}),
         "1555",
         {255, 0, 0, 255, 0, 0, 255, 0}},
        {"Argb4444",
         Plain(0x0300, 16, {0xF0, 0xF0, 0x34, 0x12}),
         "4444",
         {0, 255, 0, 255, 34, 51, 68, 17}},
        {"Xrgb555IgnoresTopBit",
         Plain(0x0A00, 16, {0x00, 0x7C, 0x1F, 0x80}),
         "555",
         {255, 0, 0, 255, 0, 0, 255, 255}},
        {"Luminance8",
         Plain(0x0400, 8, {0x40, 0xFF}),
         "LUM8",
         {0x40, 0x40, 0x40, 255, 255, 255, 255, 255}},
        {"Palette8", Paletted(0x2500, 8, 256, {1, 255}), "PAL8", {4, 5, 6, 7, 252, 253, 254, 255}},
        {"Palette8Of888IsOpaque",
         Paletted(0x2600, 8, 256, {1, 2}),
         "PAL8",
         {4, 5, 6, 255, 8, 9, 10, 255}},
        // A 4-bit palette holds 32 entries and one index byte per pixel, or
        // two indices to a byte, low nibble first, when the level's byte
        // count says so.
        {"Palette4OneIndexBytePerPixel",
         Paletted(0x4500, 4, 32, {1, 15}),
         "PAL4",
         {4, 5, 6, 7, 60, 61, 62, 63}},
        {"Palette4PackedIndicesByTheirCount",
         Paletted(0x4500, 4, 32, {0x21}),
         "PAL4",
         {4, 5, 6, 7, 8, 9, 10, 11}},
        {"Dxt1FourColours",
         Dxt(1, 0x0200, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0}),
         "DXT1",
         {255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255}},
        {"Dxt1ThreeColoursAndTransparent",
         Dxt(1, 0x0100, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0}),
         "DXT1",
         {0, 0, 255, 255, 255, 0, 0, 255, 127, 0, 127, 255, 0, 0, 0, 0}},
        {"Dxt3ExplicitAlpha",
         Dxt(3, 0x0300, {0xF0, 0x8F, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0xFF, 0xFF, 0x00, 0x00, 0, 0}),
         "DXT3",
         {0, 255, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 136}},
        {"MipmapsDrawLevelZero", mipmapped, "8888", {3, 2, 1, 4, 7, 6, 5, 8}},
        {"PalettedMipmaps", palettedMipmaps, "PAL8", {4, 5, 6, 7, 8, 9, 10, 11}},
    };
}

class TextureFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(TextureFormats, DecodeLevelZeroToRgba) {
    const FormatCase& c = GetParam();
    std::vector<TxdTexture> textures;
    std::string why;
    ASSERT_TRUE(Read(txd::File({c.block}), textures, why)) << why;
    ASSERT_EQ(textures.size(), 1u);
    const TxdTexture& t = textures[0];
    EXPECT_EQ(TxdPixelFormatName(t), c.formatName);
    EXPECT_EQ(t.levels, c.block.levels);
    // The size must be that of level 0 alone, so pixels of lower levels may not be appended.
    ASSERT_EQ(t.rgba.size(), size_t(t.width) * t.height * 4);
    // Only the listed pixels are compared; a DXT case gives 4 of its 16.
    EXPECT_EQ(Bytes(t.rgba.begin(), t.rgba.begin() + long(c.firstPixels.size())), c.firstPixels);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, TextureFormats, testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    Bytes file;
    const char* reason;  // a part of the reader's explanation
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// The valid starting point of the broken cases: two 32-bit pixels in 8 bytes. A case should upset
// one thing here, or another check may refuse the file first with a different reason.
Block Good() { return Plain(0x0500, 32, Bytes(8, 0x55)); }

// Applies one change to a good block and wraps it as a file with a single texture, so the chunk
// sizes around it are still worked out by the builder.
template <typename Change>
Bytes With(Change change) {
    Block b = Good();
    change(b);
    return txd::File({b});
}

std::vector<BrokenCase> BrokenCases() {
    using namespace txd;
    const Bytes good = File({Good()});
    Bytes dictionaryPastFile = good;
    // Byte 4 is the low byte of the chunk's size field, after the four-byte type. One more makes
    // the dictionary claim a byte that the file does not have.
    dictionaryPastFile[4] += 1;
    const Bytes texture = Texture(Good());
    Bytes texturePastParent = texture;
    // Here the texture's own size is wrong while the dictionary built around it keeps a size that
    // fits the file.
    texturePastParent[4] += 40;
    // Each reason is a piece of the expected message, so the test also proves which check refused
    // the file. A 2 x 1 picture can have two levels, so a count of 3 is refused as such, while a
    // count of 2 fails because level 1 has no data. Raster format 0x6500 sets the flags of both
    // palette kinds, 0x2000 and 0x4000.
    return {
        {"Empty", {}, "not a texture dictionary"},
        {"NotADictionaryChunk", Chunk(0x15, {}), "not a texture dictionary"},
        {"DictionaryPastTheFile", dictionaryPastFile, "runs past"},
        {"TexturePastItsParent", Dictionary(1, {texturePastParent}), "runs past"},
        {"ChildHeaderCutShort",
         Chunk(0x16, Cat({Chunk(0x01, Cat({U16(1), U16(0)})), texture, Bytes(5, 0)})), "cut short"},
        {"NoDataBlockFirst", Chunk(0x16, Cat({Chunk(0x03, {}), texture})), "data block"},
        {"DataBlockTooSmall", Chunk(0x16, Chunk(0x01, U16(1))), "data block"},
        {"CountAboveTextures", Dictionary(2, {texture}), "says 2 textures but holds 1"},
        {"CountBelowTextures", Dictionary(1, {texture, texture}), "says 1 textures but holds more"},
        {"TextureWithoutDataBlock", Dictionary(1, {Chunk(0x15, Chunk(0x03, {}))}), "data block"},
        {"UnknownPlatform", With([](Block& b) { b.platform = 9; }), "unknown platform 9"},
        {"NameWithoutTerminator", With([](Block& b) { b.nameWithoutNul = true; }), "NUL"},
        {"ZeroWidth", With([](Block& b) { b.width = 0; }), "power of two"},
        {"ZeroHeight", With([](Block& b) { b.height = 0; }), "power of two"},
        {"WidthNotPowerOfTwo", With([](Block& b) {
             b.width = 3;
             // 12 bytes are right for three 32-bit pixels, which leaves the width as the one
             // fault.
             b.levelData = {Bytes(12, 0)};
         }),
         "power of two"},
        {"TooLarge", With([](Block& b) {
             b.width = 2048;
             b.levelData = {Bytes(2048 * 4, 0)};
         }),
         "power of two"},
        {"LevelCountDisagrees", With([](Block& b) { b.levelCounts = {12}; }), "holds 12 bytes"},
        {"LevelPastTheBlock", With([](Block& b) { b.levelData = {Bytes(4, 0)}; }), "holds 4"},
        {"LevelCountLiesAboutShortData", With([](Block& b) {
             b.levelData = {Bytes(4, 0)};
             // The count is the 8 bytes that two pixels need, so the count check passes and the
             // reader has to notice that only 4 bytes follow.
             b.levelCounts = {8};
         }),
         "runs past the texture block"},
        {"MissingMipmapLevel", With([](Block& b) { b.levels = 2; }), "level 1 byte count"},
        {"TooManyLevels", With([](Block& b) { b.levels = 3; }), "3 levels"},
        {"NoLevels", With([](Block& b) { b.levels = 0; }), "0 levels"},
        {"UnknownPixelFormat", With([](Block& b) { b.rasterFormat = 0x0700; }),
         "unknown pixel format 0x0700"},
        {"UnknownCompression", With([](Block& b) { b.compression = 2; }), "unknown compression"},
        {"DepthDisagrees", With([](Block& b) { b.depth = 16; }), "depth 16"},
        {"BothPalettes", With([](Block& b) { b.rasterFormat = 0x6500; }), "both palette"},
        {"PaletteCutShort", With([](Block& b) {
             b.rasterFormat = 0x2500;
             b.depth = 8;
             // An 8-bit palette needs 256 entries of 4 bytes, 1024 in all.
             b.palette = Bytes(100, 0);
             b.levelData.clear();
         }),
         "palette cut short"},
        {"Palette4IndexPastItsPalette", With([](Block& b) {
             b.rasterFormat = 0x4500;
             b.depth = 4;
             b.palette = Bytes(32 * 4, 0);
             // Two bytes for two pixels means one index per byte, so an index can exceed 15; 32 is
             // the first one past entries 0 to 31.
             b.levelData = {{1, 32}};
         }),
         "index 32, past its palette of 32"},
        {"Palette4OfSixteenEntries", With([](Block& b) {
             b.rasterFormat = 0x4500;
             b.depth = 4;
             // Four bits can address just 16 entries, but the reader expects 32, so 64 bytes of
             // palette are too few.
             b.palette = Bytes(16 * 4, 0);
             b.levelData = {{1, 2}};
         }),
         "palette cut short"},
        {"CompressedWithPalette", With([](Block& b) {
             b.rasterFormat = 0x2500;
             b.compression = 1;
         }),
         "cannot have a palette"},
        {"HeaderCutShort", Dictionary(1, {Chunk(0x15, Chunk(0x01, Bytes(87, 0)))}), "needs 88"},
    };
}

class BrokenDictionaries : public testing::TestWithParam<BrokenCase> {};

// The list starts with one texture in it, so finding it empty shows that a failed read clears old
// results as well as its own.
TEST_P(BrokenDictionaries, AreRefusedWholeWithAReason) {
    const BrokenCase& c = GetParam();
    std::vector<TxdTexture> textures(1);  // left over from an earlier read
    std::string why;
    EXPECT_FALSE(Read(c.file, textures, why));
    EXPECT_TRUE(textures.empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(All, BrokenDictionaries, testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole file is read first, so the later refusals can only come from the cut. With two
// textures some cuts fall after a complete first texture, and those must fail too instead of
// returning one picture.
TEST(TextureDictionaryFormat, EveryCutOfAGoodFileIsRefused) {
    const Bytes good = txd::File({Good(), Paletted(0x2500, 8, 256, {1, 2})});
    std::vector<TxdTexture> textures;
    std::string why;
    ASSERT_TRUE(Read(good, textures, why)) << why;
    for (size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + long(size));
        EXPECT_FALSE(Read(cut, textures, why)) << "cut at " << size;
    }
}

// Chunks the reader does not know stand both between two textures and inside one. They must be
// passed over by their stated size, and they do not count towards the dictionary's 2 textures.
TEST(TextureDictionaryFormat, ExtensionsAndUnknownChunksAreSkippedBySize) {
    using namespace txd;
    Block second = Good();
    second.name = "second";
    // A chunk nested in another: skipping the outer one by its size has to take the inner one with
    // it.
    const Bytes extras = Chunk(0x03, Chunk(0x253F2FE, Bytes(5, 0xEE)));
    const Bytes textureWithExtras =
        Chunk(0x15, Cat({Chunk(0x01, BlockBytes(second)), extras, Chunk(0x77, Bytes(3, 1))}));
    const Bytes file =
        Dictionary(2, {Texture(Good()), Chunk(0x99, Bytes(7, 0)), textureWithExtras});
    std::vector<TxdTexture> textures;
    std::string why;
    ASSERT_TRUE(Read(file, textures, why)) << why;
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0].name, "jk_2001");
    EXPECT_EQ(textures[1].name, "second");
    EXPECT_EQ(textures[1].rgba.size(), 8u);
}

}  // namespace
