#pragma once

// The one object whose construction registers the plug-in's four handlers.
class Home {
public:
    Home();
};

// The audio part of start-up: bind the sound library, discover and scan the
// stations, take over the host's player, start on Radio Off.
void StartPlayer();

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
