#include "backends/sim/sim_host.h"

#include <strings.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstring>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_game_folder.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "backends/sim/sim_user_tracks.h"
#include "core/host_addresses.h"
#include "core/stream_api.h"

#ifndef _WIN32
#include "backends/posix/posix_short_names.h"
#endif

namespace {

void WriteCode(uint32_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) Sim().code[address++] = byte;
}

void WriteCall(uint32_t site, uint32_t target, HostCallTarget routine) {
    const uint32_t displacement = target - (site + 5);
    WriteCode(site, {0xE8, uint8_t(displacement), uint8_t(displacement >> 8),
                     uint8_t(displacement >> 16), uint8_t(displacement >> 24)});
    Sim().callTargets[site] = routine;
}

void LayOutHostCode(int32_t release, uint32_t second) {
    SimHost& host = Sim();
    host.code.clear();
    host.callTargets.clear();
    // The two calls of the host's user-track player, to its own list routines.
    WriteCall(HostAddress(HostRole::TrackListBuildCall), 0x5665E0, SimHostBuildUserTracks);
    WriteCall(HostAddress(HostRole::TrackListFreeCall), 0x566540, SimHostFreeUserTracks);
    // The check routine answers 0: xor eax, eax; ret; and padding.
    WriteCode(HostAddress(HostRole::UserTrackCheck), {0x33, 0xC0, 0xC3, 0x90, 0x90, 0x90});
    // The music routine starts with a real instruction (sub esp, 8); the
    // host's frame loop calls it from one place, and `second` from another.
    WriteCode(HostAddress(HostRole::MusicService), {SimMusicServiceFirstByte, 0xEC, 0x08});
    const uint32_t musicCall =
        HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address;
    WriteCall(musicCall, HostAddress(HostRole::MusicService), SimRunMusicService);
    if (second != 0) WriteCall(second, HostAddress(HostRole::MusicService), SimRunMusicService);
    const uint32_t marker = SimReleaseMarkerValue;
    for (const HostReleaseMarker& at : HostReleaseMarkers)
        if (at.release == release)
            WriteCode(at.address, {uint8_t(marker), uint8_t(marker >> 8), uint8_t(marker >> 16),
                                   uint8_t(marker >> 24)});
}

// A path from the root, by either separator: the Linux layer reads a
// backslash as one too, so a folder given in Windows form (\home\p\game) is
// the same folder. On Windows also one with a drive ("C:\\games").
bool IsFullPath(const std::string& path) {
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') return true;
#endif
    return path[0] == '/' || path[0] == '\\';
}

void LoadHostModules() {
    SimHost& host = Sim();
    host.modules.clear();
    host.modules.push_back({"mss32.dll", SimSoundLibraryExports(), true});
    host.modules.push_back(
        {"user32.dll",
         {{"GetKeyState", reinterpret_cast<ProcAddress>(SimGetKeyState)},
          {"GetKeyboardState", reinterpret_cast<ProcAddress>(SimGetKeyboardState)}},
         true});
}

}  // namespace

void SimResetHost(const SimConfig& config) {
    SimHost& host = Sim();
    SimHostUserTracksReset();
    host = SimHost{};
    host.screenWidth = config.screenWidth;
    host.screenHeight = config.screenHeight;
    host.tickCount = config.startTick;
    host.libraryBeside = config.libraryBeside;
    SimSoundLibraryReset();
    host.digitalDriver = SimSoundDriver();
    if (config.hostMusicLengthMs > 0) {
        SimCatalogAddStream(SimHostMusicPath, config.hostMusicLengthMs);
        host.musicStream = SimAilOpenStream(host.digitalDriver, SimHostMusicPath, 0);
    }
    // The host's game folder is the folder of its executable: always a full
    // path. A relative one would be put in front of the plug-in's relative
    // paths a second time wherever the sound library opens them, so it is
    // made absolute once, here.
    host.gameDir = config.gameDir;
    if (!host.gameDir.empty() && !IsFullPath(host.gameDir)) {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here) != nullptr)
            host.gameDir = std::string(here) + '/' + host.gameDir;
    }
    if (!host.gameDir.empty() && host.gameDir.back() != '/' && host.gameDir.back() != '\\')
        host.gameDir += '/';
#ifndef _WIN32
    // The Linux disk of this run makes short names or not, for every path
    // alike; under Windows the volume itself decides.
    SetShortNamesMade(config.shortNames);
#endif
    host.gameDirAnsi = SimGameFolderAnsiForm(host.gameDir, config.shortNames);
    LayOutHostCode(config.release, config.secondMusicCall);
    LoadHostModules();
    SimDisplayReset();
}

// What the kit finds: the first release whose marker the code holds.
int32_t HostRelease() {
    for (const HostReleaseMarker& marker : HostReleaseMarkers)
        if (SimReadCodeWord32(marker.address) == HostReleaseMarkerValue) return marker.release;
    return 0;
}

uint32_t SimReadCodeWord32(uint32_t address) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | ReadCodeByte(address + uint32_t(i));
    return value;
}

void SimHostStartsGame() {
    SimCallSite(HostAddress(HostRole::TrackListBuildCall));
    SimSettleLibrary();
}

void SimHostLeavesGame() { SimCallSite(HostAddress(HostRole::TrackListFreeCall)); }

void SimCallSite(uint32_t address) {
    auto found = Sim().callTargets.find(address);
    if (found != Sim().callTargets.end() && found->second != nullptr) found->second();
}

int32_t SimRunUserTrackCheck() {
    // Executes the two forms the routine can have: "mov eax, imm32; ret" or
    // "xor eax, eax; ret".
    const uint32_t at = HostAddress(HostRole::UserTrackCheck);
    if (ReadCodeByte(at) == 0xB8 && ReadCodeByte(at + 5) == 0xC3)
        return int32_t(SimReadCodeWord32(at + 1));
    return 0;
}

void SimRunMusicService() {
    SimHost& host = Sim();
    if (ReadCodeByte(HostAddress(HostRole::MusicService)) == 0xC3) return;
    ++host.musicServiceCalls;
    if (host.musicStream == nullptr) return;
    if (!host.musicStreamStarted) {
        SimAilStartStream(host.musicStream);
        host.musicStreamStarted = true;
    }
    SimAilServiceStream(host.musicStream, 1);
    if (SimAilStreamStatus(host.musicStream) == StreamStatusDone) {
        ++host.musicStreamEnds;
        SimAilStartStream(host.musicStream);
    }
}

void SimRunHostMusicCall() {
    SimCallSite(HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address);
}

SimModule* SimFindModule(const char* name) {
    for (SimModule& module : Sim().modules)
        if (strcasecmp(module.name.c_str(), name) == 0) return &module;
    return nullptr;
}

void SimRemoveModule(const char* name) {
    auto& modules = Sim().modules;
    modules.erase(
        std::remove_if(modules.begin(), modules.end(),
                       [&](const SimModule& m) { return strcasecmp(m.name.c_str(), name) == 0; }),
        modules.end());
}

void SimRemoveExport(const char* moduleName, const char* exportName) {
    SimModule* module = SimFindModule(moduleName);
    if (module == nullptr) return;
    auto& exports = module->exports;
    exports.erase(std::remove_if(exports.begin(), exports.end(),
                                 [&](const SimExport& e) { return e.name == exportName; }),
                  exports.end());
}
