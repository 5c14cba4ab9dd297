/*
 * Builds the file from the inside out: each chunk wraps finished bytes in a 12-byte header, so
 * Chunk can take the size from the data itself. File turns each block into a texture and hands
 * them all to Dictionary.
 */
#include "tests/support/txd_builder.h"

namespace txd {

// Low byte first; higher bits are dropped, so 0x12345 gives 45 23.
Bytes U16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes ChunkSized(uint32_t type, uint32_t size, const Bytes& data) {
    return Cat({U32(type), U32(size), U32(0x0800FFFF), data});
}

Bytes Chunk(uint32_t type, const Bytes& data) {
    return ChunkSized(type, uint32_t(data.size()), data);
}

Bytes BlockBytes(const Block& b) {
    Bytes name(32, 0);
    for (size_t i = 0; i < 32; ++i) {
        // Repeating needs a name that is not empty, because of the modulo. "jk_2001" gives four
        // copies and then "jk_2".
        if (b.nameWithoutNul)
            name[i] = uint8_t(b.name[i % b.name.size()]);
        else if (i < b.name.size())
            name[i] = uint8_t(b.name[i]);
    }
    Bytes out = Cat({U32(b.platform),
                     {2, 0x11, 0, 0},
                     name,
                     Bytes(32, 0),
                     U32(b.rasterFormat),
                     U32(b.hasAlpha),
                     U16(b.width),
                     U16(b.height),
                     {b.depth, b.levels, 4, b.compression},
                     b.palette});
    // Runs over the data given, not over `levels`, so the two may disagree. A level past the end
    // of `levelCounts` gets its real size.
    for (size_t i = 0; i < b.levelData.size(); ++i) {
        const uint32_t count =
            i < b.levelCounts.size() ? b.levelCounts[i] : uint32_t(b.levelData[i].size());
        out = Cat({out, U32(count), b.levelData[i]});
    }
    return out;
}

Bytes Texture(const Block& block) {
    return Chunk(0x15, Cat({Chunk(0x01, BlockBytes(block)), Chunk(0x03, {})}));
}

// `count` is not checked against the children, so a test can make them differ.
Bytes Dictionary(uint16_t count, const std::vector<Bytes>& children) {
    Bytes body = Chunk(0x01, Cat({U16(count), U16(0)}));
    for (const Bytes& child : children) body = Cat({body, child});
    return Chunk(0x16, Cat({body, Chunk(0x03, {})}));
}

Bytes File(const std::vector<Block>& blocks) {
    std::vector<Bytes> textures;
    for (const Block& block : blocks) textures.push_back(Texture(block));
    return Dictionary(uint16_t(blocks.size()), textures);
}

}  // namespace txd
