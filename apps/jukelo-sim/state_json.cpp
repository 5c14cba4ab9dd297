#include "apps/jukelo-sim/state_json.h"

#include <cstdio>
#include <fstream>

#include "backends/sim/sim_code_page.h"
#include "backends/sim/sim_sound.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "display/device_panel.h"
#include "library/track_record.h"

namespace {

// A JSON string of the host's 8-bit text (Windows-1252); null for none.
std::string Quoted(const char* text) {
    if (text == nullptr) return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        const uint16_t unit[2] = {SimWindows1252ToUtf16(uint8_t(*p)), 0};
        if (unit[0] == '"' || unit[0] == '\\') {
            out += '\\';
            out += char(unit[0]);
        } else if (unit[0] < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unit[0]);
            out += escaped;
        } else {
            out += SimUtf16ToUtf8(unit);
        }
    }
    return out + "\"";
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string StationsJson() {
    std::string out = "[";
    for (int32_t i = 0; i <= RadioOffIndex(); ++i) {
        const char* kind = IsFolderStation(i) ? "folder" : IsRadioStation(i) ? "radio" : "off";
        const char* name = IsFolderStation(i)  ? Player.stations[i].name
                           : IsRadioStation(i) ? RadioDisplayNames[i - Player.folderCount]
                                               : "Radio Off";
        const int32_t tracks = IsFolderStation(i) ? Player.stations[i].trackCount : 0;
        out += std::string(i == 0 ? "" : ",") + "\n    {\"index\": " + std::to_string(i) +
               ", \"kind\": \"" + kind + "\", \"name\": " + Quoted(name) +
               ", \"trackCount\": " + std::to_string(tracks) + "}";
    }
    return out + "\n  ]";
}

const TrackRecord* CurrentTrack() {
    if (!IsFolderStation(Player.currentStation)) return nullptr;
    const TrackRecord* record = HostUserTrackList();
    for (int32_t i = 0; record != nullptr && i < HostUserTrackIndex(); ++i) record = record->next;
    return HostUserTrackIndex() < HostUserTrackCount() ? record : nullptr;
}

std::string TrackJson() {
    const TrackRecord* track = CurrentTrack();
    if (track == nullptr) return "null";
    return std::string("{\"path\": ") + Quoted(track->path) +
           ", \"title\": " + Quoted(track->title) + ", \"artist\": " + Quoted(track->artist) +
           ", \"album\": " + Quoted(track->album) + "}";
}

std::string SettingsJson() {
    std::string out = "{";
    for (int i = 0; i < SettingCount; ++i) {
        const SettingKey& key = SettingKeys[i];
        std::string value;
        switch (key.type) {
            case SettingType::Int:
                value = std::to_string(SettingField<int32_t>(Settings, key));
                break;
            case SettingType::Float:
                value = Number(SettingField<float>(Settings, key));
                break;
            case SettingType::Vec2: {
                const Vec2 v = SettingField<Vec2>(Settings, key);
                value = "[" + Number(v.x) + ", " + Number(v.y) + "]";
                break;
            }
            case SettingType::Rect: {
                const Rect r = SettingField<Rect>(Settings, key);
                value = "{\"left\": " + Number(r.left) + ", \"bottom\": " + Number(r.bottom) +
                        ", \"right\": " + Number(r.right) + ", \"top\": " + Number(r.top) + "}";
                break;
            }
        }
        out += std::string(i == 0 ? "" : ",") + "\n    \"" + key.key + "\": " + value;
    }
    return out + "\n  }";
}

}  // namespace

std::string PlayerStateJson() {
    int32_t lengthMs = 0, positionMs = 0;
    if (Player.stream != nullptr) SimAilStreamMsPosition(Player.stream, &lengthMs, &positionMs);
    const std::string b = ",\n  ";
    return "{\n  \"stations\": " + StationsJson() + b +
           "\"folderCount\": " + std::to_string(Player.folderCount) + b +
           "\"currentStation\": " + std::to_string(Player.currentStation) + b +
           "\"currentStationName\": " + Quoted(StationDisplayName()) + b +
           "\"host\": {\"trackListSet\": " + (HostUserTrackList() ? "true" : "false") +
           ", \"trackCount\": " + std::to_string(HostUserTrackCount()) +
           ", \"trackIndex\": " + std::to_string(HostUserTrackIndex()) +
           ", \"paused\": " + (HostPaused() ? "true" : "false") +
           ", \"controlsDisabled\": " + (HostControlsDisabled() ? "true" : "false") + "}" + b +
           "\"currentTrack\": " + TrackJson() + b +
           "\"stream\": {\"open\": " + (Player.stream ? "true" : "false") +
           ", \"positionMs\": " + std::to_string(positionMs) +
           ", \"lengthMs\": " + std::to_string(lengthMs) + "}" + b +
           "\"volume\": " + std::to_string(Player.volume) + b +
           "\"listMode\": " + (Player.listMode ? "true" : "false") + b +
           "\"listCursor\": " + std::to_string(Player.listCursor) + b +
           "\"settings\": " + SettingsJson() + "\n}\n";
}

bool WritePlayerStateJson(const std::string& path) {
    std::ofstream file(path);
    file << PlayerStateJson();
    return bool(file);
}
