#include "apps/jukelo-sim/sim_options.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool ParseCount(const char* text, int& value, int minimum) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < minimum || parsed > 100000000) return false;
    value = int(parsed);
    return true;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseCount(text.substr(0, x).c_str(), width, 1) &&
           ParseCount(text.substr(x + 1).c_str(), height, 1) && width <= 8192 && height <= 8192;
}

}  // namespace

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        bool good = true;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        } else if (arg == "--version") {
            options.version = true;
            continue;
        } else if (arg == "--demo") {
            options.gameDir.clear();
            continue;
        } else if (arg == "--reset-demo") {
            options.resetDemo = true;
            continue;
        } else if (arg == "--headless") {
            options.headless = true;
            continue;
        } else if (!hasValue) {
            error = "unknown option or missing value: " + arg;
            return false;
        } else if (arg == "--game-dir") {
            options.gameDir = value;
        } else if (arg == "--frames") {
            good = ParseCount(value, options.frames, 0);
        } else if (arg == "--max-frames") {
            good = ParseCount(value, options.maxFrames, 1);
        } else if (arg == "--fps") {
            good = ParseCount(value, options.fps, 1) && options.fps <= 1000;
        } else if (arg == "--screen") {
            good = ParseScreen(value, options.screenWidth, options.screenHeight);
        } else if (arg == "--backdrop") {
            options.backdropPng = value;
        } else if (arg == "--keys") {
            good = ParseKeyList(value, options.script, error);
        } else if (arg == "--script") {
            good = LoadScriptFile(value, options.script, error);
        } else if (arg == "--screenshot") {
            options.screenshotPng = value;
        } else if (arg == "--screenshot-every") {
            if (i + 2 >= argc) {
                error = "--screenshot-every needs K and DIR";
                return false;
            }
            good = ParseCount(value, options.screenshotEvery, 1);
            options.screenshotDir = argv[i + 2];
            ++i;
        } else if (arg == "--audio-out") {
            options.audioOutWav = value;
        } else if (arg == "--state-json") {
            options.stateJson = value;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
        if (!good) {
            if (error.empty()) error = "bad value for " + arg + ": " + value;
            return false;
        }
        ++i;
    }
    SortScript(options.script);
    return true;
}

void PrintSimUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: jukelo-sim [--game-dir DIR | --demo] [options]\n"
                 "       jukelo-sim scan GAME_DIR [--json]\n"
                 "       jukelo-sim txd pack|unpack|list ...  (texture dictionaries)\n"
                 "Without --game-dir the built-in demo game is used.\n"
                 "  --help, -h               this text\n"
                 "  --version                the version\n"
                 "  --reset-demo             build the demo game again\n"
                 "  --screen WxH             the host's screen size (640x480)\n"
                 "  --backdrop PNG           draw the device over this picture\n"
                 "  --max-frames N           window: stop after N frames\n"
                 "  --headless               no window, no sound device, virtual clock\n"
                 "  --frames N               headless: frames to run (300)\n"
                 "  --fps N                  headless: virtual frames per second (30)\n"
                 "  --keys F:KEY,F:KEY+KEY   headless: key presses at frames\n"
                 "  --script FILE            headless: lines F down|up KEY, F pause on|off\n"
                 "  --screenshot PNG         headless: the last frame as a picture\n"
                 "  --screenshot-every K DIR headless: every K-th frame into DIR\n"
                 "  --audio-out WAV          headless: what played, as a WAV file\n"
                 "  --state-json FILE        the player's state at the end, as JSON\n");
}
