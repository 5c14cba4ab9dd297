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
