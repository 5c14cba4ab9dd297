#pragma once

// The previewer's command line: the options of jukelo-sim itself, without a
// subcommand.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "apps/jukelo-sim/preview/key_script.h"

struct SimOptions {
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
    bool shortNames = true;  // off: a disk that keeps no short (8.3) names
    // Headless: the library read beside the frames, as in the game, instead
    // of waited for. The window always reads it beside its frames.
    bool libraryBeside = false;
};

// The options as typed, before the ones with a syntax of their own are read.
struct SimOptionText {
    bool demo = false;  // the default anyway
    std::string screen;
    std::string keys;
    std::string scriptFile;
    std::vector<std::string> screenshotEvery;  // K and DIR
};

// Adds the previewer's options to jukelo-sim's own command.
void AddSimOptions(CLI::App& app, SimOptions& options, SimOptionText& text);

// Reads the options that need more than CLI11's checks (screen size, keys,
// script) into `options`; false with `error` naming the bad option.
bool FinishSimOptions(const SimOptionText& text, SimOptions& options, std::string& error);
