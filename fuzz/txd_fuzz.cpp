// libFuzzer target for the texture dictionary reader. A dictionary it takes
// must give whole level-0 pictures, and writing those again must read back
// to the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "formats/texture_dictionary_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<TxdTexture> textures;
    std::string why;
    if (!ReadTextureDictionary(std::span<const uint8_t>(data, size), textures, why)) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const TxdTexture& texture : textures) {
        if (texture.rgba.size() != size_t(texture.width) * texture.height * 4) std::abort();
        if (TxdPixelFormatName(texture) == "unknown") std::abort();
    }
    const std::vector<uint8_t> again = WriteTextureDictionary(textures, why);
    if (again.empty()) std::abort();  // whatever was read can be written
    std::vector<TxdTexture> reread;
    if (!ReadTextureDictionary(again, reread, why) || reread.size() != textures.size())
        std::abort();
    for (size_t i = 0; i < textures.size(); ++i)
        if (reread[i].rgba != textures[i].rgba || reread[i].name != textures[i].name) std::abort();
    return 0;
}
