// libFuzzer target for the track cache reader. A file it takes must hand over
// blocks whose every entry reads again, and writing those stations again must
// give the very bytes it read (the format has one spelling of each content).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/track_cache_format.h"

namespace {

// The game folder the seeds were written for.
constexpr const char* SeedGameFolder = "C:\\Games\\Host\\";

struct Taken {
    std::vector<std::string> names;
    std::vector<CacheBytes> blocks;
};

void Take(const char* name, size_t nameLength, const uint8_t* entries, size_t entriesLength,
          int32_t entryCount, void* context) {
    auto& taken = *static_cast<Taken*>(context);
    size_t at = 0;
    for (int32_t i = 0; i < entryCount; ++i) {
        CachedTrack track;
        if (!ReadCachedTrack(entries, entriesLength, &at, &track)) std::abort();
        if (track.entry != entries + at - track.entryLength) std::abort();
    }
    if (at != entriesLength) std::abort();
    taken.names.emplace_back(name, nameLength);
    CacheBytes block;
    if (!AppendCacheBytes(block, entries, entriesLength)) std::abort();
    taken.blocks.push_back(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Taken taken;
    if (!ReadTrackCache(data, size, SeedGameFolder, Take, &taken)) {
        if (!taken.names.empty()) std::abort();  // a refused file hands nothing over
        return 0;
    }
    std::vector<const char*> names;
    for (const std::string& name : taken.names) names.push_back(name.c_str());
    CacheBytes again;
    if (!ComposeTrackCache(SeedGameFolder, names.data(), taken.blocks.data(), int32_t(names.size()),
                           again))
        std::abort();
    if (again.length != size || std::memcmp(again.bytes, data, size) != 0) std::abort();
    FreeCacheBytes(again);
    for (CacheBytes& block : taken.blocks) FreeCacheBytes(block);
    return 0;
}
