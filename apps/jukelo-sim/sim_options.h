#pragma once

// The previewer's command line.

#include <cstdio>
#include <string>
#include <vector>

#include "apps/jukelo-sim/preview/key_script.h"

struct SimOptions {
    bool help = false;     // --help, -h: the usage, nothing run
    bool version = false;  // --version: the version, nothing run
    std::string gameDir;   // empty = the built-in demo game
    bool resetDemo = false;
    bool headless = false;
    int frames = 300;   // headless: frames to run
    int maxFrames = 0;  // window: stop after this many frames; 0 = until closed
    int fps = 30;       // headless: the virtual clock's frame rate
    int screenWidth = 640;
    int screenHeight = 480;
    std::string backdropPng;
    std::vector<ScriptEvent> script;
    std::string screenshotPng;
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::string audioOutWav;
    std::string stateJson;
};

// Fills `options` from the arguments; false with `error` set on a bad one.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// The usage text, to stdout for --help and to stderr after a bad argument.
void PrintSimUsage(std::FILE* out);
