// Texture dictionaries of the simulated host: the host's file format (see
// texture_dictionary_format.h), read whole when loaded. A file the reader
// refuses gives no dictionary, as the host's loader does.

#include "backends/sim/sim_texture_dictionary.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/platform.h"
#include "formats/texture_dictionary_format.h"

namespace {

// Larger files are not dictionaries the host would load (64 textures of the
// largest size at 32 bits fit well below this).
constexpr long MaxFileBytes = 256L * 1024 * 1024;

struct SimDictionary {
    std::vector<SimTexture> textures;
};

// Held by pointer so that a dictionary keeps its address when this vector grows or closes a gap:
// handles are those addresses.
std::vector<std::unique_ptr<SimDictionary>>& Loaded() {
    static std::vector<std::unique_ptr<SimDictionary>> loaded;
    return loaded;
}

// Takes the size from the end of the file, then rewinds to read. The limit is checked before the
// buffer is sized, and a short read counts as failure.
bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    if (size < 0 || size > MaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0) return false;
    bytes.resize(size_t(size));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

DictionaryHandle SimLoadTextureDictionary(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return nullptr;
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(file, bytes);
    // Closed before the result is looked at, so a failed read does not leave the file open.
    std::fclose(file);
    std::vector<TxdTexture> textures;
    std::string why;
    if (!read || !ReadTextureDictionary(bytes, textures, why)) return nullptr;
    // Counts on across all dictionaries and is not set back when they are released, so a texture
    // loaded again gets a new serial even if it lands at an old address. The first texture gets 1.
    static uint64_t lastSerial = 0;
    auto dictionary = std::make_unique<SimDictionary>();
    for (TxdTexture& texture : textures)
        dictionary->textures.push_back({std::move(texture.name), texture.width, texture.height,
                                        std::move(texture.rgba), ++lastSerial});
    Loaded().push_back(std::move(dictionary));
    return reinterpret_cast<DictionaryHandle>(Loaded().back().get());
}

// The handle is only compared with the loaded addresses, not followed, so null or an unknown
// handle finds nothing. Of names that differ only in case, the first in file order wins. The
// result points into the dictionary and is valid until that is destroyed.
const SimTexture* SimFindTextureIn(DictionaryHandle handle, const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& dictionary : Loaded()) {
        if (reinterpret_cast<DictionaryHandle>(dictionary.get()) != handle) continue;
        for (const SimTexture& texture : dictionary->textures)
            if (strcasecmp(texture.name.c_str(), name) == 0) return &texture;
    }
    return nullptr;
}

// Frees the textures along with their dictionary, so pointers from SimFindTextureIn into it end
// here.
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
    std::vector<TxdTexture> records;
    for (const SimTexture& texture : textures) {
        TxdTexture record;
        record.name = texture.name;
        record.width = texture.width;
        record.height = texture.height;
        record.rgba = texture.rgba;
        records.push_back(std::move(record));
    }
    std::string why;
    const std::vector<uint8_t> bytes = WriteTextureDictionary(records, why);
    // Checked before the file is opened, since "wb" would empty a file already at that path.
    if (bytes.empty()) return false;
    std::FILE* file = PlatformOpenFile(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition so that it also happens after a short write. Its own
    // result counts because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}
