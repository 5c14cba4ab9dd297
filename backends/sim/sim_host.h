#pragma once

// The simulated host: a small host process of our own that owns the host
// variables, a sparse code image, the game folder, a clock, the loaded modules
// and the frame loop that raises the kit's events.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/host_game.h"
#include "core/platform.h"

struct SimExport {
    std::string name;
    ProcAddress address;
};

struct SimModule {
    std::string name;
    std::vector<SimExport> exports;
    bool loaded;  // already mapped into the process (GetModuleHandle finds it)
};

struct SimHost {
    // Host variables.
    int32_t screenWidth = 640;
    int32_t screenHeight = 480;
    DriverHandle digitalDriver = nullptr;
    uint8_t paused = 0;
    uint8_t controlsDisabled = 0;
    TrackRecord* userTrackList = nullptr;
    int32_t userTrackCount = 0;
    int32_t userTrackIndex = 0;
    StreamHandle musicStream = nullptr;

    // The host's code where the plug-in reads or writes it, by host address.
    std::map<uint32_t, uint8_t> code;
    // What each call site in the code image reaches when the host gets there.
    std::map<uint32_t, HostCallTarget> callTargets;
    int patchWrites = 0;

    std::string gameDir;  // ends in a separator; empty = unknown
    char gamePathBuffer[261] = {};

    // The host's music routine: how often it did its work, and its stream.
    int musicServiceCalls = 0;
    bool musicStreamStarted = false;
    int musicStreamEnds = 0;

    uint32_t tickCount = 0;  // the virtual clock
    std::vector<SimModule> modules;
    bool keyDown[256] = {};
    // Per key: whether the plug-in has yet to see its state, and how many
    // changes wait their turn, one per processed frame (sim_keyboard.h).
    bool keyStateUnseen[256] = {};
    uint8_t keyChangesDue[256] = {};
};

SimHost& Sim();

struct SimConfig {
    std::string gameDir;  // a folder path; a separator is added when missing
    uint32_t startTick = 100000;
    int32_t screenWidth = 640;
    int32_t screenHeight = 480;
    // Length of the host's own music stream; 0 = the host has none open.
    int32_t hostMusicLengthMs = 0;
};

// Puts the host back into its freshly started state: variables, code bytes,
// modules, clock and keys. The plug-in is reset separately.
void SimResetHost(const SimConfig& config);

// Host code bytes as the release the plug-in is built for has them.
inline constexpr uint32_t SimReleaseMarkerAddress = 0x5C1E70;
inline constexpr uint32_t SimReleaseMarkerValue = 0x53E58955;
inline constexpr uint8_t SimMusicServiceFirstByte = 0x83;

uint32_t SimReadCodeWord32(uint32_t address);

// The host reaches a call site of its code image: runs whatever the call
// there targets (its own routine, or a plug-in function once patched).
void SimCallSite(uint32_t address);

// The host's user-track check routine, executed from its code bytes.
int32_t SimRunUserTrackCheck();

// The host's music routine, run once per frame from its code: unless its first
// byte is the return instruction it counts the call and keeps its own music
// stream playing, starting it over when it has ended.
inline constexpr const char* SimHostMusicPath = "AUDIO\\HOSTMUSIC";
void SimRunMusicService();

// Modules: tests take a whole module or a single export away.
SimModule* SimFindModule(const char* name);
void SimRemoveModule(const char* name);
void SimRemoveExport(const char* moduleName, const char* exportName);

// The frame loop.
void SimStartGraphics();  // GraphicsInitEvent
// One host frame: the clock moves on, FrameProcessEvent, the host's music
// routine (so a patch made while processing applies in the same frame),
// FrameDrawEvent, then the frame's sound goes to the audio sink.
void SimRunFrame(uint32_t elapsedMs);
void SimRunFrames(int count, uint32_t elapsedMs);
void SimShutdownGraphics();  // GraphicsShutdownEvent
