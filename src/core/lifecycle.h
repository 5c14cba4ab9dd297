#pragma once

#include <cstdint>

// The one object whose construction registers the plug-in's four handlers.
class Home {
public:
    Home();
};

// The audio part of start-up: bind the sound library, discover the stations,
// take over the host's player, start on Radio Off, and ask the library
// worker to scan the stations beside the game.
void StartPlayer();

// At the start of a processed frame: puts in place every station the
// library worker finished since the last frame, and once the start's scan
// has ended writes the start-up log.
void ServiceLibrary();
// Waits for the library worker until it has no job left, putting each
// station in place: for a headless run of the simulated host, whose files
// must come out the same every time.
void WaitForLibrary();
// How long a stop (the host's shutdown, the plug-in turning itself off)
// waits for the worker to stop between two files: about a frame.
inline constexpr uint32_t LibraryStopWaitMs = 40;

// The four handlers Home registers.
void OnGraphicsInit();
void OnFrameProcess();
void OnFrameDraw();
void OnGraphicsShutdown();
// The stop's handler.
void OnPluginStop();

// Gives back everything the plug-in holds when it turns itself off, from any
// place: its stream is closed, its station watch stops, its keys do nothing
// more (the host's controls as the list found them), its flag lets the host's
// music run, and the device texture goes back to the host. The host's code is
// the backend's to give back, after this. Notes what it gave back in
// StopGiveBack. Whatever else the plug-in comes to hold (a worker thread) is
// given back here too: every stop comes through this one function.
void StopEverything();
