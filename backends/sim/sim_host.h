#pragma once

// The simulated host: a small host process of our own that owns the host
// variables, a sparse code image, the game folder, a clock, the loaded modules
// and the frame loop that raises the kit's events.

#include <cstdint>
#include <string>

#include "backends/sim/sim_host_state.h"

struct SimConfig {
    std::string gameDir;  // a folder path; a separator is added when missing
    // Whether the game folder's volume makes short names, as most Windows
    // volumes do: where the code page cannot spell the folder, or its path is
    // too long, the plug-in reaches it by its short form (sim_game_folder.h).
    bool shortNames = true;
    uint32_t startTick = 100000;
    int32_t screenWidth = 640;
    int32_t screenHeight = 480;
    // Length of the host's own music stream; 0 = the host has none open.
    int32_t hostMusicLengthMs = 0;
    // The release whose marker the host's code holds; 0 = none known.
    int32_t release = 100;
    // A second call of the music routine in the host's code, at this address
    // (0: the host calls it from its one known place only).
    uint32_t secondMusicCall = 0;
    // Whether the plug-in's library worker runs beside the frames as in the
    // game. Off, the host waits for the library after each of its events
    // that may have asked for library work, so that a run gives the same
    // lists, pictures and files every time.
    bool libraryBeside = false;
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

// Moments the host chooses: starting a game reaches the list-building call
// site, leaving it the list-freeing one.
void SimHostStartsGame();
void SimHostLeavesGame();

// The host's music routine: unless its first byte is the return instruction
// it counts the call and keeps its own music stream playing, starting it over
// when it has ended.
inline constexpr const char* SimHostMusicPath = "AUDIO\\HOSTMUSIC";
void SimRunMusicService();
// The host's frame loop reaching its call of the music routine (whatever that
// call reaches now: the routine, or the plug-in's gate).
void SimRunHostMusicCall();

// The kit turning the plug-in off, as the real one does wherever a write
// fails or a change by another program is found: the plug-in is marked off,
// its stop's handlers give back what it holds, then every byte of the host's
// code that is still the plug-in's gets the host's own back, and the log says
// why and what was given back. No event reaches the plug-in afterwards.
void SimTurnPluginOff(const char* reason, const char* detail = "");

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
// Unless the library runs beside the frames: waits until the plug-in's
// library worker has no job left, every station it scanned in place. The
// host's events that may ask for library work end with it.
void SimSettleLibrary();
