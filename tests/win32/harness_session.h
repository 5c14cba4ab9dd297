#pragma once

// What every harness case does with the host and the plug-in: lay the host
// out, load the sound library and the plug-in as the host's loader does, and
// run the host's frames with keys held.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/win32/harness_mss32.h"

// Lays the host out with the release marker at `markerAddress` (0: none) and
// the game folder beside it, applies `change` (another program's work on the
// host, or nothing) and protects the host's code as the host's loader does.
// False when the harness image is not as expected.
bool PrepareHost(uint32_t markerAddress, void (*change)() = nullptr);

// The harness's sound library, which the plug-in finds by its name. Its model
// records into the harness log.
HarnessSoundModel* LoadSoundLibrary();
HarnessSoundModel* Sound();

// Loads the plug-in from `path` (relative to the harness folder). A plug-in
// pins itself and runs once per process, so a case that needs a fresh plug-in
// runs in a process of its own.
HMODULE LoadPlugin(const std::string& path = "jukelo.asi");

struct FrameLog {
    std::vector<std::string> process;
    std::vector<std::string> draw;
};

// One host frame: the process routine, the host's music call, the draw routine.
FrameLog RunFrame();
// The plug-in reads its stations beside the host's frames: where its log
// says it runs, runs frames until the log says the start's scan has ended or
// the plug-in stopped, at most `limitMs`. False when neither came in time.
bool RunFramesUntilStationsRead(DWORD limitMs = 20000);
// The host's graphics start-up, and where the plug-in runs on, frames until
// its stations are read (or it stops): what a case finds next is the same
// however fast the plug-in's worker is.
void RunGraphicsStartUp();
void SetKey(int key, bool down);
// A key goes down for one frame and up for the next; the frame it went down
// in is returned.
FrameLog PressKey(int key);

std::string StationFolder(size_t station);
std::vector<std::string> ExpectedTrackPaths(size_t station);
// The one open stream; none when none or more than one is open.
const HarnessStream* OpenStream();
std::string Joined(const std::vector<std::string>& log);

// Another harness process in the harness folder; its exit code.
DWORD RunChild(const std::string& commandLine);
std::string ExecutableName();

constexpr int VkDigit1 = 0x31;
constexpr int VkDigit2 = 0x32;
constexpr int VkBrowseList = 0x4C;  // L
constexpr int VkLeft = 0x25;
constexpr int VkRight = 0x27;
