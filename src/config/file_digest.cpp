/*
 * Folds a file's bytes and length into a digest in one pass, feeding the same pieces to the
 * settings line walk when given, so both describe the same read.
 */
#include "config/file_digest.h"

#include <cstdio>

#include "config/settings_lines.h"
#include "core/platform.h"

namespace {

// FNV-1a, 64 bits.
constexpr uint64_t HashStart = 0xCBF29CE484222325u;
constexpr uint64_t HashPrime = 0x100000001B3u;

}  // namespace

bool ReadFileDigest(const char* path, FileDigest* digest, SettingsLineWalk* lines) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return false;
    FileDigest result;
    result.hash = HashStart;
    unsigned char buffer[1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got; ++i) result.hash = (result.hash ^ buffer[i]) * HashPrime;
        result.size += got;
        if (lines != nullptr) FeedSettingsLines(*lines, reinterpret_cast<const char*>(buffer), got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    // A read error leaves the caller's digest as it was, though pieces already fed to the walk
    // stay fed.
    if (ok) *digest = result;
    return ok;
}
