#pragma once

// The simulated host's state: its variables, code image, game folder, clock,
// modules and keys. The host's process code (sim_host.h) and the parts that
// only read or keep this state (the sound library, the user-track player)
// include this header alone, so none of them depends on another in a circle.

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
    bool libraryBeside = false;  // see SimConfig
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
    // What the plug-in's writes found at each byte before its first write
    // there, and what it wrote last: a turn-off gives back the bytes that are
    // still the plug-in's.
    std::map<uint32_t, uint8_t> codeBeforePlugin;
    std::map<uint32_t, uint8_t> codeByPlugin;
    std::map<uint32_t, HostCallTarget> callTargetsBeforePlugin;
    // A write the system refuses, as a page that cannot be made writable
    // would: writes at this address fail while `refusedWrites` is above 0,
    // one fewer each time. 0: none.
    uint32_t refuseWritesAt = 0;
    int refusedWrites = 0;
    // The plug-in's gate on the host's call of its music routine: closed
    // while the plug-in silences the host's music, and what the call reached
    // before the gate took its place.
    bool musicSilenced = false;
    HostCallTarget musicGateCallee = nullptr;
    // Copies of the plug-in that asked whether they came first in this process.
    int pluginCopies = 0;
    // The last text the plug-in sent to a debugger's output (the last only, so
    // that a long run of start-ups does not grow the host's memory).
    std::string lastDebugText;

    std::string gameDir;      // its full name, ending in a separator; empty = unknown
    std::string gameDirAnsi;  // the 8-bit form GamePath gives; empty = none reaches it
    char gamePathBuffer[261] = {};
    int gamePathFailures = 0;  // GamePath answers refused for not fitting the buffer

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
    // Calls of user32's GetKeyState and GetKeyboardState.
    int keyStateCalls = 0;
    int keyboardStateCalls = 0;
};

SimHost& Sim();
