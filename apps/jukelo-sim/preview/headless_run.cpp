/*
 * Runs a simulated session for a fixed number of frames, with time computed from the frame rate
 * rather than read from a clock. Each frame first takes its due script events, then advances the
 * host, then may save a picture. The sound sink is open only around the frame loop, while the last
 * picture and the state are written after it, before the session ends.
 */
#include "apps/jukelo-sim/preview/headless_run.h"

#include <cstdio>
#include <filesystem>

#include "apps/jukelo-sim/preview/sim_session.h"
#include "apps/jukelo-sim/preview/state_json.h"
#include "backends/sim/media/sim_wav_sink.h"
#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "core/player_state.h"

namespace {

bool WriteNumberedShot(const SimOptions& options, int frame) {
    char name[32];
    // Zero padding keeps the pictures in frame order when sorted by name.
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    const std::string path = (std::filesystem::path(options.screenshotDir) / name).string();
    if (SimWriteFramePng(path.c_str())) return true;
    std::fprintf(stderr, "jukelo-sim: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int RunHeadless(const SimOptions& options, const std::string& gameDir) {
    if (!options.screenshotDir.empty()) {
        // With an error code this call does not throw; a folder that cannot be made shows up when
        // a picture fails to write.
        std::error_code failure;
        std::filesystem::create_directories(options.screenshotDir, failure);
    }
    StartSimSession(options, gameDir);
    // Recording every display call would only cost time here.
    SimSetDisplayRecording(false);
    if (!options.audioOutWav.empty() && !SimOpenWavSink(options.audioOutWav)) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.audioOutWav.c_str());
        // The session has already started, so this early return has to end it as well.
        EndSimSession();
        return 1;
    }
    bool failed = false;
    size_t next = 0;
    // The virtual clock keeps whole milliseconds: the remainder is carried.
    uint32_t carried = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        // Events apply before their frame runs, several on one frame in script order. The script
        // must be sorted by frame, since an event waits behind any later one placed ahead of it.
        while (next < options.script.size() && options.script[next].frame <= frame)
            ApplyScriptEvent(options.script[next++]);
        carried += 1000;
        // At 30 frames a second the steps are 33, 33 and 34 ms, exactly 100 ms for three frames.
        // The rate must be above zero.
        const uint32_t elapsed = carried / uint32_t(options.fps);
        carried -= elapsed * uint32_t(options.fps);
        SimRunFrame(elapsed);
        // Frame 0 counts: an interval of 10 saves frames 0, 10, 20. A failed picture changes the
        // exit status but does not stop the run.
        if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0)
            failed |= !WriteNumberedShot(options, frame);
    }
    if (!options.audioOutWav.empty()) SimCloseWavSink();
    if (!options.screenshotPng.empty() && !SimWriteFramePng(options.screenshotPng.c_str())) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.screenshotPng.c_str());
        failed = true;
    }
    if (!options.stateJson.empty() && !WritePlayerStateJson(options.stateJson)) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.stateJson.c_str());
        failed = true;
    }
    std::printf("ran %d frames: %d folder stations, current station %d, stream %s\n",
                options.frames, Player.folderCount, Player.currentStation,
                Player.stream ? "open" : "none");
    EndSimSession();
    return failed ? 1 : 0;
}
