// The simulated host's texture dictionary file, little-endian:
//   8 bytes   "JKTXDIC1"
//   u32       number of textures (at most 64)
//   per texture: 32 bytes name (NUL-padded), u32 width, u32 height (each at
//   most 4096), width x height x 4 bytes RGBA, rows from the top.
// A file that ends early or breaks a limit is not loaded at all.

#include "backends/sim/sim_texture_dictionary.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/platform.h"

namespace {

constexpr char Magic[8] = {'J', 'K', 'T', 'X', 'D', 'I', 'C', '1'};
constexpr uint32_t MaxTextures = 64;
constexpr uint32_t MaxSide = 4096;
constexpr size_t NameBytes = 32;

struct SimDictionary {
    std::vector<SimTexture> textures;
};

std::vector<std::unique_ptr<SimDictionary>>& Loaded() {
    static std::vector<std::unique_ptr<SimDictionary>> loaded;
    return loaded;
}

bool ReadU32(std::FILE* file, uint32_t* value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
             uint32_t(bytes[3]) << 24;
    return true;
}

void WriteU32(std::FILE* file, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

bool ReadDictionary(std::FILE* file, SimDictionary* dictionary) {
    char magic[sizeof Magic];
    uint32_t count = 0;
    if (std::fread(magic, 1, sizeof magic, file) != sizeof magic) return false;
    if (std::memcmp(magic, Magic, sizeof Magic) != 0) return false;
    if (!ReadU32(file, &count) || count > MaxTextures) return false;
    for (uint32_t i = 0; i < count; ++i) {
        char name[NameBytes + 1] = {};
        SimTexture texture;
        if (std::fread(name, 1, NameBytes, file) != NameBytes) return false;
        if (!ReadU32(file, &texture.width) || !ReadU32(file, &texture.height)) return false;
        if (texture.width > MaxSide || texture.height > MaxSide) return false;
        texture.name = name;
        texture.rgba.resize(size_t(texture.width) * texture.height * 4);
        if (std::fread(texture.rgba.data(), 1, texture.rgba.size(), file) != texture.rgba.size())
            return false;
        dictionary->textures.push_back(std::move(texture));
    }
    return true;
}

}  // namespace

DictionaryHandle SimLoadTextureDictionary(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return nullptr;
    auto dictionary = std::make_unique<SimDictionary>();
    const bool complete = ReadDictionary(file, dictionary.get());
    std::fclose(file);
    if (!complete) return nullptr;
    Loaded().push_back(std::move(dictionary));
    return reinterpret_cast<DictionaryHandle>(Loaded().back().get());
}

const SimTexture* SimFindTextureIn(DictionaryHandle handle, const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& dictionary : Loaded()) {
        if (reinterpret_cast<DictionaryHandle>(dictionary.get()) != handle) continue;
        for (const SimTexture& texture : dictionary->textures)
            if (strcasecmp(texture.name.c_str(), name) == 0) return &texture;
    }
    return nullptr;
}

void SimDestroyTextureDictionary(DictionaryHandle handle) {
    auto& loaded = Loaded();
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [&](const std::unique_ptr<SimDictionary>& dictionary) {
                                    return reinterpret_cast<DictionaryHandle>(dictionary.get()) ==
                                           handle;
                                }),
                 loaded.end());
}

void SimReleaseAllTextureDictionaries() { Loaded().clear(); }

bool SimWriteTextureDictionary(const char* path, const std::vector<SimTexture>& textures) {
    if (textures.size() > MaxTextures) return false;
    for (const SimTexture& texture : textures)
        if (texture.width > MaxSide || texture.height > MaxSide ||
            texture.rgba.size() != size_t(texture.width) * texture.height * 4)
            return false;
    std::FILE* file = PlatformOpenFile(path, "wb");
    if (file == nullptr) return false;
    std::fwrite(Magic, 1, sizeof Magic, file);
    WriteU32(file, uint32_t(textures.size()));
    for (const SimTexture& texture : textures) {
        char name[NameBytes] = {};
        std::strncpy(name, texture.name.c_str(), NameBytes - 1);
        std::fwrite(name, 1, NameBytes, file);
        WriteU32(file, texture.width);
        WriteU32(file, texture.height);
        std::fwrite(texture.rgba.data(), 1, texture.rgba.size(), file);
    }
    return std::fclose(file) == 0;
}
