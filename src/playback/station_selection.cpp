#include "playback/station_selection.h"

#include <algorithm>

#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_record.h"
#include "playback/shuffle_order.h"
#include "playback/unopened_files.h"

namespace {

inline constexpr int32_t StationChangePanelFrames = 200;
inline constexpr int32_t HostMusicEndMarginMs = 10;

// Moves the host's track index by trackStep. Only -1 and the count wrap; with
// an empty list the index just moves. Unsigned arithmetic so that a long run
// of steps on an empty list can never overflow.
void StepHostTrackIndex() {
    int32_t& index = HostUserTrackIndex();
    index = int32_t(uint32_t(index) + uint32_t(Player.trackStep));
    if (index == -1)
        index = HostUserTrackCount() - 1;
    else if (index == HostUserTrackCount())
        index = 0;
}

void RestartPanelFade(const FolderStation& station) {
    if (station.panelShowFrames > 0) Player.panelCountdown = station.panelShowFrames;
}

// Lets the host's own music stream run out: 10 ms before its end, never
// before its start.
void EndHostMusicStream() {
    const StreamHandle music = HostMusicStream();
    const StreamApi& api = Player.streamApi;
    if (music == nullptr || api.AIL_stream_ms_position == nullptr ||
        api.AIL_set_stream_ms_position == nullptr)
        return;
    int32_t total = 0;
    api.AIL_stream_ms_position(music, &total, nullptr);
    const int32_t target = total > HostMusicEndMarginMs ? total - HostMusicEndMarginMs : 0;
    api.AIL_set_stream_ms_position(music, target);
}

void CloseStream() {
    if (Player.stream == nullptr) return;
    if (Player.streamApi.AIL_close_stream != nullptr)
        Player.streamApi.AIL_close_stream(Player.stream);
    Player.stream = nullptr;
}

}  // namespace

void SelectStation(int32_t index) {
    // A negative index names no folder station either.
    if (index >= Player.folderCount || index < 0) return;
    const int32_t old = Player.currentStation;
    if (IsFolderStation(old) && old != index) {
        EndHostMusicStream();
        Player.stations[old].savedTrackIndex = HostUserTrackIndex();
    }
    LeaveStation();
    ForgetOpenRun();
    Player.currentStation = index;
    const FolderStation& station = Player.stations[index];
    HostUserTrackList() = station.firstTrack;
    HostUserTrackCount() = station.trackCount;
    HostUserTrackIndex() = station.savedTrackIndex;
    // An empty station may have saved index -1 (previous-track with no
    // tracks); the list's cursor never goes above its first row.
    Player.listCursor = std::max(station.savedTrackIndex, 0);
    RestartPanelFade(station);
}

void StepStation(int32_t delta) {
    int32_t next = Player.currentStation + delta;
    if (next < 0)
        next = RadioOffIndex();
    else if (next > RadioOffIndex())
        next = 0;
    if (next < Player.folderCount) {
        SelectStation(next);
        return;
    }
    LeaveStation();
    ForgetOpenRun();
    Player.currentStation = next;
    Player.panelCountdown = StationChangePanelFrames;
}

void AdvanceTrack() {
    CloseStream();
    if (FolderStation* station = CurrentFolderStation()) {
        // Not a plain draw among all the tracks, which gives the playing
        // one again one time in n: a player who presses Next and hears the
        // same song start again sees a fault. The station's shuffle order
        // plays every track once before any again, and Previous goes back
        // through it.
        if (station->shuffle && station->trackCount > 0) {
            int32_t& index = HostUserTrackIndex();
            index = Player.trackStep < 0 ? PreviousShuffledTrack(*station, index)
                                         : NextShuffledTrack(*station, index);
        } else {
            StepHostTrackIndex();
        }
        station->savedTrackIndex = HostUserTrackIndex();
        // A saved position belongs to the track the station was left on; the
        // new track starts at its beginning even if that one never opened.
        station->savedPositionMs = 0;
        RestartPanelFade(*station);
        return;
    }
    StepHostTrackIndex();
    Player.panelCountdown = StationChangePanelFrames;
}

void StopStream() {
    CloseStream();
    ForgetOpenRun();
    // Stopping is a track change (next, previous, a track chosen in the list):
    // the position saved when the station was left no longer applies.
    if (FolderStation* station = CurrentFolderStation()) station->savedPositionMs = 0;
}

void LeaveStation() {
    if (Player.stream == nullptr) return;
    int32_t total = 0;
    int32_t current = 0;
    if (Player.streamApi.AIL_stream_ms_position != nullptr)
        Player.streamApi.AIL_stream_ms_position(Player.stream, &total, &current);
    if (FolderStation* station = CurrentFolderStation()) {
        station->savedPositionMs = current;
    } else if (IsRadioStation(Player.currentStation)) {
        const int32_t r = Player.currentStation - Player.folderCount;
        Player.radioPositionMs[r] = current;
        Player.radioTickStamp[r] = PlatformTickCount();
    }
    CloseStream();
}

TrackRecord* TrackAt(int32_t index) {
    const FolderStation* station = CurrentFolderStation();
    if (station == nullptr) return nullptr;
    return StationTrackAt(*station, index);
}

void GetStreamPosition(int32_t* currentMs, int32_t* totalMs) {
    *currentMs = 0;
    *totalMs = 0;
    if (Player.stream != nullptr && Player.streamApi.AIL_stream_ms_position != nullptr)
        Player.streamApi.AIL_stream_ms_position(Player.stream, totalMs, currentMs);
}
