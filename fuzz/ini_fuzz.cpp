// libFuzzer target for the settings file: each input becomes
// scripts\jukelo.ini of a game folder of its own, read through the profile
// functions of the Linux OS layer: by one setting's reader, by the whole
// LoadSettings (which must leave the file as it was), or overwritten by
// SaveSettings, so that the profile writer and the header rewrite meet
// hostile content too.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/ini_file.h"
#include "config/ini_settings.h"
#include "config/settings_reload.h"
#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/platform.h"

// No simulated host keeps a clock here: the settings' reload reads a clock
// that stands still.
uint32_t PlatformTickCount() { return 0; }

namespace {

// The fuzzer's own game folder, in memory-backed /dev/shm where there is one
// (the file is rewritten per input); it goes when the fuzzer ends.
struct FuzzGameFolder {
    FuzzGameFolder()
        : game(std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
               "/jukelo-ini-fuzz-" + std::to_string(::getpid()) + "/"),
          scripts(game + "scripts"),
          ini(scripts + "/jukelo.ini") {
        ::mkdir(game.c_str(), 0700);
        ::mkdir(scripts.c_str(), 0700);
    }
    ~FuzzGameFolder() {
        std::remove(ini.c_str());
        ::rmdir(scripts.c_str());
        ::rmdir(game.c_str());
    }
    const std::string game;
    const std::string scripts;
    const std::string ini;
} folder;

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

uint32_t Fnv1a(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

}  // namespace

// This program has only the settings code, no plug-in around it: it holds the
// record itself, the game folder is the fuzzer's own, and no key is ever down.
SettingsRecord Settings = {};

const char* GamePath(const char* relative) {
    static char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%s%s", folder.game.c_str(), relative);
    return buffer;
}

bool KeyPressed(int32_t) { return false; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFile(folder.ini, data, size)) return 0;

    // A whole load or save opens the file about a hundred times, which would
    // hold the fuzzer to a few hundred inputs a second. Every profile read
    // parses the whole file, so most inputs get one setting read, with the
    // reader the load uses for it; one in WholeFileShare gets the whole load
    // and one the whole save (at one in sixteen those two still took nine
    // tenths of the time). The choice follows the input's bytes, so a saved
    // input replays the same way.
    constexpr uint32_t WholeFileShare = 128;
    const uint32_t choice = Fnv1a(data, size);
    switch (choice % WholeFileShare) {
        case 0: {
            LoadSettings();
            // The file is written only when it is missing: a load never changes it.
            const std::string after = ReadFile(folder.ini);
            if (after.size() != size ||
                (size > 0 &&
                 after.compare(0, size, reinterpret_cast<const char*>(data), size) != 0)) {
                std::fprintf(stderr, "LoadSettings changed an existing settings file\n");
                std::abort();
            }
            break;
        }
        case 1:
            SaveSettings();
            break;
        default:
            ResetSettings();
            ReadSetting(IniFile(folder.ini.c_str()),
                        SettingKeys[(choice / WholeFileShare) % SettingCount]);
            break;
    }
    return 0;
}
