#pragma once

// Builds texture dictionary files field by field, so a test can make any
// texture the host's format allows and break any field of it.

#include <cstdint>
#include <string>
#include <vector>

namespace txd {

using Bytes = std::vector<uint8_t>;

// One texture block. Every field is written as given; `levelCounts`, when
// not empty, replaces the byte count written before each level.
struct Block {
    uint32_t platform = 8;
    std::string name = "jk_2001";  // written into 32 bytes, NUL-padded
    bool nameWithoutNul = false;   // fills all 32 bytes with the name repeated
    uint32_t rasterFormat = 0x0500;
    uint32_t hasAlpha = 1;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 32;
    uint8_t levels = 1;
    uint8_t compression = 0;
    Bytes palette;
    std::vector<Bytes> levelData;
    std::vector<uint32_t> levelCounts;
};

Bytes U16(uint32_t v);
Bytes U32(uint32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Chunk(uint32_t type, const Bytes& data);
// Chunk header with a size written as given, followed by `data`.
Bytes ChunkSized(uint32_t type, uint32_t size, const Bytes& data);
Bytes BlockBytes(const Block& block);
// A texture chunk: its data block, then an empty extension.
Bytes Texture(const Block& block);
// A dictionary chunk: the data block saying `count`, the children, an empty extension.
Bytes Dictionary(uint16_t count, const std::vector<Bytes>& children);
// A whole file with these textures, their count right.
Bytes File(const std::vector<Block>& blocks);

}  // namespace txd
