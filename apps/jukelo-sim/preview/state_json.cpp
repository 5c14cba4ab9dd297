/*
 * Builds a JSON snapshot of the player, the host's track list, the open stream and the settings,
 * and writes it to a file. PlayerStateJson puts the document together from the helpers, which read
 * the live global state, so the result describes the moment of the call. The open attempts come
 * from the recording that StartSimSession turns on. Host texts and floats pass through
 * HostTextJson and FloatJson, so that odd bytes and non-finite numbers still give valid JSON.
 */
#include "apps/jukelo-sim/preview/state_json.h"

#include <fstream>

#include "apps/jukelo-sim/report/json_values.h"
#include "backends/sim/sim_sound.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "display/device_panel.h"
#include "library/track_record.h"

namespace {

Json StationsJson() {
    // An explicit array, because a default Json value would print as null if nothing were added.
    Json stations = Json::array();
    // The upper bound is included, so the "off" position gets an entry too. Radio stations are
    // numbered after the folders: with 3 folders, station 3 takes radio name 0.
    for (int32_t i = 0; i <= RadioOffIndex(); ++i) {
        const char* kind = IsFolderStation(i) ? "folder" : IsRadioStation(i) ? "radio" : "off";
        const char* name = IsFolderStation(i)  ? Player.stations[i].name
                           : IsRadioStation(i) ? RadioDisplayNames[i - Player.folderCount]
                                               : "Radio Off";
        const int32_t tracks = IsFolderStation(i) ? Player.stations[i].trackCount : 0;
        stations.push_back(
            {{"index", i}, {"kind", kind}, {"name", HostTextJson(name)}, {"trackCount", tracks}});
    }
    return stations;
}

// Finds the record by walking the host's linked list from its head, one step per index: index 2
// ends on the third record. The result is null on a radio or off station, when the list runs out
// early, or when the index is not below the host's count.
const TrackRecord* CurrentTrack() {
    if (!IsFolderStation(Player.currentStation)) return nullptr;
    const TrackRecord* record = HostUserTrackList();
    for (int32_t i = 0; record != nullptr && i < HostUserTrackIndex(); ++i) record = record->next;
    return HostUserTrackIndex() < HostUserTrackCount() ? record : nullptr;
}

Json TrackJson() {
    const TrackRecord* track = CurrentTrack();
    // Becomes a JSON null, so "currentTrack" is present even when nothing is selected.
    if (track == nullptr) return nullptr;
    return {{"path", HostTextJson(track->path)},
            {"title", HostTextJson(track->title)},
            {"artist", HostTextJson(track->artist)},
            {"album", HostTextJson(track->album)}};
}

// Reads the field as the type its key names, so a key's type must match the field in Settings. A
// new SettingType needs a case here, or its settings are reported as null.
Json SettingJson(const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int:
            return SettingField<int32_t>(Settings, key);
        case SettingType::Float:
            return FloatJson(SettingField<float>(Settings, key));
        case SettingType::Vec2: {
            const Vec2 v = SettingField<Vec2>(Settings, key);
            return Json::array({FloatJson(v.x), FloatJson(v.y)});
        }
        case SettingType::Rect: {
            const Rect r = SettingField<Rect>(Settings, key);
            return {{"left", FloatJson(r.left)},
                    {"bottom", FloatJson(r.bottom)},
                    {"right", FloatJson(r.right)},
                    {"top", FloatJson(r.top)}};
        }
    }
    return nullptr;
}

// Every file the run asked the sound library to open, in order, with the
// moment and whether it opened: a file that will not open shows how often it
// was tried.
Json OpenAttemptsJson() {
    Json attempts = Json::array();
    for (const SimOpenAttempt& attempt : SimOpenAttempts())
        attempts.push_back({{"path", HostTextJson(attempt.path.c_str())},
                            {"tickMs", attempt.tick},
                            {"opened", attempt.opened}});
    return attempts;
}

Json SettingsJson() {
    Json settings = Json::object();
    for (const SettingKey& key : SettingKeys) settings[key.key] = SettingJson(key);
    return settings;
}

}  // namespace

std::string PlayerStateJson() {
    // Both stay 0 when no stream is open; "open" in the "stream" object tells that apart from a
    // stream at its start.
    int32_t lengthMs = 0, positionMs = 0;
    if (Player.stream != nullptr) SimAilStreamMsPosition(Player.stream, &lengthMs, &positionMs);
    const Json state = {
        {"stations", StationsJson()},
        {"folderCount", Player.folderCount},
        {"currentStation", Player.currentStation},
        {"currentStationName", HostTextJson(StationDisplayName())},
        {"host",
         {{"trackListSet", HostUserTrackList() != nullptr},
          {"trackCount", HostUserTrackCount()},
          {"trackIndex", HostUserTrackIndex()},
          {"paused", HostPaused() != 0},
          {"controlsDisabled", HostControlsDisabled() != 0}}},
        {"currentTrack", TrackJson()},
        {"stream",
         {{"open", Player.stream != nullptr}, {"positionMs", positionMs}, {"lengthMs", lengthMs}}},
        {"openAttempts", OpenAttemptsJson()},
        {"volume", Player.volume},
        {"listMode", Player.listMode},
        {"listCursor", Player.listCursor},
        {"settings", SettingsJson()},
    };
    return JsonText(state);
}

// Replaces an existing file. If it cannot be opened, the stream is already in a failed state, the
// output is dropped and the result is false.
bool WritePlayerStateJson(const std::string& path) {
    std::ofstream file(path);
    file << PlayerStateJson();
    return bool(file);
}
