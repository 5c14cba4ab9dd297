#include "playback/unopened_files.h"

#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "playback/shuffle_order.h"

namespace {

// A rest of two seconds: long enough that a station whose files are all gone
// costs a few opens every couple of seconds instead of one in every frame,
// short enough that a file that comes back (a tagger letting go of it, a
// folder put back, a drive plugged in again) plays about as soon as the
// player would look for it.
constexpr uint32_t RestAfterAllFailedMs = 2000;

// The next track in the station's order, one step of -1 or +1 on.
int32_t NextInOrder(int32_t index, int32_t step, int32_t count) {
    if (index < 0 || index >= count) index = 0;
    index += step;
    if (index < 0) return count - 1;
    if (index >= count) return 0;
    return index;
}

}  // namespace

bool OpenRests() {
    OpenPass& run = Player.openPass;
    if (!run.resting) return false;
    if (PlatformTickCount() - run.restStartTick < RestAfterAllFailedMs) return true;
    run.resting = false;
    return false;
}

// Not the same file again in the next frame, as a simple retry would have
// it: one deleted track would silence the station until the player pressed
// a key, and every frame of that silence would reach for the disk. The file
// is passed over instead.
void PassOverUnopenedFile() {
    OpenPass& run = Player.openPass;
    int32_t files = 1;  // a radio station's one file
    if (FolderStation* station = CurrentFolderStation()) {
        files = station->trackCount;
        int32_t& index = HostUserTrackIndex();
        const bool shuffled = station->shuffle && ShufflePositionOf(*station, index) >= 0;
        // A run follows one way through the station; turning shuffle on or
        // off midway starts another run.
        if (run.failedOpens > 0 && run.shuffled != shuffled) run.failedOpens = 0;
        if (run.failedOpens == 0) {
            run.shuffled = shuffled;
            run.shuffleStart = shuffled ? station->shufflePosition : 0;
            // The direction of the track change that led here: forward
            // unless the player went back.
            run.step = Player.trackStep < 0 ? -1 : 1;
        }
        index = shuffled ? PassOverShuffledTrack(*station, index, run.shuffleStart)
                         : NextInOrder(index, run.step, files);
        station->savedTrackIndex = index;
        // The next file starts at its beginning: a saved position belonged
        // to the one that would not open.
        station->savedPositionMs = 0;
    }
    if (++run.failedOpens < files) return;
    run.failedOpens = 0;
    run.resting = true;
    run.restStartTick = PlatformTickCount();
}

void ForgetOpenRun() { Player.openPass = OpenPass{}; }

bool FolderFilesUnopened() {
    const OpenPass& run = Player.openPass;
    return CurrentFolderStation() != nullptr && Player.stream == nullptr &&
           (run.failedOpens > 0 || run.resting);
}
