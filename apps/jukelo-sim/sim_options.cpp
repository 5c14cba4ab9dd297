#include "apps/jukelo-sim/sim_options.h"

#include <cstdlib>

namespace {

bool ParseCount(const std::string& text, int& value, int minimum) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || parsed < minimum || parsed > 100000000) return false;
    value = int(parsed);
    return true;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseCount(text.substr(0, x), width, 1) && ParseCount(text.substr(x + 1), height, 1) &&
           width <= 8192 && height <= 8192;
}

}  // namespace

void AddSimOptions(CLI::App& app, SimOptions& options, SimOptionText& text) {
    CLI::Option* gameDir =
        app.add_option("--game-dir", options.gameDir, "a game folder (default: the demo game)");
    app.add_flag("--demo", text.demo, "the built-in demo game (the default)")->excludes(gameDir);
    app.add_flag("--version", options.version, "the version, nothing run");
    app.add_flag("--reset-demo", options.resetDemo, "build the demo game again");
    app.add_option("--screen", text.screen, "the host's screen size, WxH (640x480)");
    app.add_option("--backdrop", options.backdropPng, "draw the device over this picture (PNG)");
    app.add_option("--max-frames", options.maxFrames, "window: stop after N frames")
        ->check(CLI::Range(1, 100000000));
    app.add_flag("--headless", options.headless, "no window, no sound device, virtual clock");
    app.add_option("--frames", options.frames, "headless: frames to run (300)")
        ->check(CLI::Range(0, 100000000));
    app.add_flag("--library-beside", options.libraryBeside,
                 "headless: read the library beside the frames, as the game does");
    app.add_option("--fps", options.fps, "headless: virtual frames per second (30)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--keys", text.keys, "key presses at frames: F:KEY,F:KEY+KEY");
    app.add_option("--script", text.scriptFile,
                   "a file of lines F down|up KEY, F pause on|off, F delete PATH");
    app.add_option("--screenshot", options.screenshotPng, "the last frame as a PNG");
    app.add_option("--screenshot-every", text.screenshotEvery,
                   "every K-th frame into DIR (K DIR)")
        ->expected(2);
    app.add_option("--audio-out", options.audioOutWav, "headless: what played, as a WAV file");
    app.add_option("--state-json", options.stateJson, "the player's state at the end, as JSON");
    app.add_flag("--no-short-names{false}", options.shortNames,
                 "as on a disk that keeps no short (8.3) names");
    app.footer(
        "Commands: scan, check and txd, each with its own --help.\n"
        "In the window the keys of scripts\\jukelo.ini work, Esc pauses the host; files asked "
        "for are written when the window closes.\n"
        "Exit codes: 0 done, 1 a failure (a missing game folder, a file not written), 2 bad "
        "usage.");
}

bool FinishSimOptions(const SimOptionText& text, SimOptions& options, std::string& error) {
    if (!text.screen.empty() &&
        !ParseScreen(text.screen, options.screenWidth, options.screenHeight)) {
        error = "--screen: " + text.screen + " is not a size WxH from 1x1 to 8192x8192";
        return false;
    }
    if (!text.screenshotEvery.empty()) {
        if (!ParseCount(text.screenshotEvery[0], options.screenshotEvery, 1)) {
            error = "--screenshot-every: " + text.screenshotEvery[0] + " is not a count of frames";
            return false;
        }
        options.screenshotDir = text.screenshotEvery[1];
    }
    std::string reason;
    if (!text.keys.empty() && !ParseKeyList(text.keys, options.script, reason)) {
        error = "--keys: " + reason;
        return false;
    }
    if (!text.scriptFile.empty() && !LoadScriptFile(text.scriptFile, options.script, reason)) {
        error = "--script: " + reason;
        return false;
    }
    SortScript(options.script);
    return true;
}
