#include "playback/playback_service.h"

#include <cstdio>

#include "controls/key_dispatch.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "library/track_record.h"
#include "playback/host_music.h"
#include "playback/station_selection.h"
#include "playback/unopened_files.h"

namespace {

void ServiceOpenStream() {
    const StreamApi& api = Player.streamApi;
    if (api.AIL_service_stream != nullptr) api.AIL_service_stream(Player.stream, 1);
    if (api.AIL_stream_status == nullptr ||
        api.AIL_stream_status(Player.stream) != StreamStatusDone)
        return;
    if (IsFolderStation(Player.currentStation)) {
        Player.trackStep = 1;
        AdvanceTrack();
        return;
    }
    // A radio file loops in place, as live radio keeps going.
    if (api.AIL_set_stream_ms_position != nullptr) api.AIL_set_stream_ms_position(Player.stream, 0);
    if (api.AIL_start_stream != nullptr) api.AIL_start_stream(Player.stream);
}

}  // namespace

void ServicePlayback() {
    PollKeys();
    const StreamApi& api = Player.streamApi;
    if (HostPaused() == 1) {
        if (Player.stream != nullptr && api.AIL_pause_stream != nullptr)
            api.AIL_pause_stream(Player.stream, 1);
        return;
    }
    if (Player.stream != nullptr && api.AIL_pause_stream != nullptr)
        api.AIL_pause_stream(Player.stream, 0);
    if (!FollowHostMusic()) {
        // The plug-in is off: its music goes with it.
        StopStream();
        return;
    }
    if (IsRadioOff()) {
        StopStream();
        return;
    }
    if (Player.stream != nullptr) {
        ServiceOpenStream();
        // A folder track that has just ended closed its stream; the next one
        // opens in this same frame, as after a key press, so the panel never
        // spends a frame without a playing track.
        if (Player.stream != nullptr) return;
    }
    OpenStationStream();
}

void OpenStationStream() {
    const StreamApi& api = Player.streamApi;
    const int32_t current = Player.currentStation;
    FolderStation* station = CurrentFolderStation();
    const char* file = nullptr;
    int32_t radio = -1;
    TrackRecord* record = nullptr;
    if (station != nullptr) {
        record = TrackAt(HostUserTrackIndex());
        if (record == nullptr) return;
        file = record->path;
    } else if (IsRadioStation(current)) {
        radio = current - Player.folderCount;
        std::snprintf(Player.radioPath, sizeof Player.radioPath, "AUDIO\\%s", RadioWavFiles[radio]);
        file = Player.radioPath;
    } else {
        return;
    }
    if (HostDigitalDriver() == nullptr) return;
    // A stream that could not be closed again is never opened: at most one
    // stream exists.
    if (api.AIL_open_stream == nullptr || api.AIL_close_stream == nullptr) return;
    if (OpenRests()) return;
    Player.stream = api.AIL_open_stream(HostDigitalDriver(), file, 0);
    if (Player.stream == nullptr) {
        PassOverUnopenedFile();  // the next file is tried in the next frame
        return;
    }
    ForgetOpenRun();
    if (api.AIL_set_stream_volume != nullptr)
        api.AIL_set_stream_volume(Player.stream, Player.volume);

    // Start position; a radio station has played on since it was stamped.
    uint32_t start = 0;
    if (station != nullptr) {
        start = uint32_t(station->savedPositionMs);
        station->savedPositionMs = 0;  // serves only the first stream after a station change
    } else if (Player.radioTickStamp[radio] != 0) {
        start = (PlatformTickCount() - Player.radioTickStamp[radio]) +
                uint32_t(Player.radioPositionMs[radio]);
    }

    if (api.AIL_start_stream != nullptr) api.AIL_start_stream(Player.stream);
    int32_t total = 0;
    if (api.AIL_stream_ms_position != nullptr)
        api.AIL_stream_ms_position(Player.stream, &total, nullptr);
    // The scan's length is read from the frames' headers; the library that
    // decodes the track has the last word on it.
    if (record != nullptr && total > 0) record->lengthMs = total;
    if (start == 0) return;
    // A length the library cannot tell (or a nonsensical negative one) leaves
    // the position unwrapped.
    if (total > 0) start %= uint32_t(total);
    if (api.AIL_set_stream_ms_position != nullptr)
        api.AIL_set_stream_ms_position(Player.stream, int32_t(start));
}
