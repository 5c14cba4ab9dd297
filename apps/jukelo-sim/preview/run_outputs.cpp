/*
 * Writes the picture and state files of a run and reports each failure on stderr as well as in the
 * result, leaving it to the caller whether to go on. PrepareFrameShots has to run before the first
 * WriteFrameShot, which does not make the folder itself.
 */
#include "apps/jukelo-sim/preview/run_outputs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "apps/jukelo-sim/preview/state_json.h"
#include "backends/sim/sim_display.h"

bool PrepareFrameShots(const SimOptions& options) {
    if (options.screenshotDir.empty()) return true;
    std::error_code failure;
    std::filesystem::create_directories(options.screenshotDir, failure);
    // This test decides, not the error code above: a folder that already exists passes.
    if (std::filesystem::is_directory(options.screenshotDir, failure)) return true;
    std::fprintf(stderr, "jukelo-sim: cannot create folder %s\n", options.screenshotDir.c_str());
    return false;
}

bool WriteFrameShot(const SimOptions& options, int frame) {
    // With a step of 10, frames 0, 10 and 20 are written. The first test also keeps a step of 0
    // out of the modulo.
    if (options.screenshotEvery <= 0 || frame % options.screenshotEvery != 0) return true;
    char name[32];
    // Zero padding makes the names sort by frame: 42 becomes frame-000042.png.
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    const std::string path = (std::filesystem::path(options.screenshotDir) / name).string();
    if (SimWriteFramePng(path.c_str())) return true;
    std::fprintf(stderr, "jukelo-sim: cannot write %s\n", path.c_str());
    return false;
}

bool WriteEndFiles(const SimOptions& options) {
    // A failed picture does not stop the state file from being tried.
    bool written = true;
    if (!options.screenshotPng.empty() && !SimWriteFramePng(options.screenshotPng.c_str())) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.screenshotPng.c_str());
        written = false;
    }
    if (!options.stateJson.empty() && !WritePlayerStateJson(options.stateJson)) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.stateJson.c_str());
        written = false;
    }
    return written;
}
