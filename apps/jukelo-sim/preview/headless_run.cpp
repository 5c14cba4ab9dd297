#include "apps/jukelo-sim/preview/headless_run.h"

#include <cstdio>

#include "apps/jukelo-sim/preview/sim_session.h"
#include "apps/jukelo-sim/preview/run_outputs.h"
#include "backends/sim/media/sim_wav_sink.h"
#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "core/player_state.h"
#include "display/device_panel.h"

int RunHeadless(const SimOptions& options, const std::string& gameDir) {
    if (!PrepareFrameShots(options)) return 1;
    StartSimSession(options, gameDir);
    // Recording every display call would only cost time here.
    SimSetDisplayRecording(false);
    if (!options.audioOutWav.empty() && !SimOpenWavSink(options.audioOutWav)) {
        std::fprintf(stderr, "jukelo-sim: cannot write %s\n", options.audioOutWav.c_str());
        EndSimSession();
        return 1;
    }
    bool failed = false;
    size_t next = 0;
    // The virtual clock keeps whole milliseconds: the remainder is carried.
    uint32_t carried = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        while (next < options.script.size() && options.script[next].frame <= frame)
            ApplyScriptEvent(options.script[next++]);
        carried += 1000;
        const uint32_t elapsed = carried / uint32_t(options.fps);
        carried -= elapsed * uint32_t(options.fps);
        SimRunFrame(elapsed);
        failed |= !WriteFrameShot(options, frame);
    }
    if (!options.audioOutWav.empty()) SimCloseWavSink();
    failed |= !WriteEndFiles(options);
    // Stations counted from 1, as the digit keys, scan and check count them.
    std::printf("ran %d frames: %d folder stations, current station %d (%s), stream %s\n",
                options.frames, Player.folderCount, Player.currentStation + 1,
                StationDisplayName(), Player.stream ? "open" : "none");
    EndSimSession();
    return failed ? 1 : 0;
}
