#include "apps/check/station_report.h"

#include <set>

#include "core/player_state.h"
#include "core/radio_tables.h"
#include "library/track_record.h"
#include "library/track_scan.h"

namespace {

std::optional<std::string> Text(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

std::string FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

ReportStation DescribeFolderStation(int32_t index) {
    const FolderStation& slot = Player.stations[index];
    ReportStation station{index, slot.name, Text(slot.path), {}, {}};
    std::set<std::string> listed;
    for (const TrackRecord* track = slot.firstTrack; track != nullptr; track = track->next) {
        station.tracks.push_back({FileNameOf(track->path), Text(track->title), Text(track->artist),
                                  Text(track->album), track->lengthMs});
        listed.insert(track->path);
    }
    NameList files = ListFilesWithExtension(slot.path, ".mp3");
    for (int32_t i = 0; i < files.count; ++i) {
        const char* name = files.names[i].text;
        if (!TrackPathFits(slot.path, name)) {
            station.skipped.push_back({name, "path too long"});
        } else if (listed.count(std::string(slot.path) + "\\" + name) == 0) {
            station.skipped.push_back({name, "cannot be streamed"});
        }
    }
    FreeNameList(files);
    return station;
}

}  // namespace

std::vector<ReportStation> DescribeStations() {
    std::vector<ReportStation> stations;
    for (int32_t i = 0; i < Player.folderCount; ++i) stations.push_back(DescribeFolderStation(i));
    for (int r = 0; r < RadioStationCount; ++r)
        stations.push_back({Player.folderCount + r,
                            RadioDisplayNames[r],
                            std::string("AUDIO\\") + RadioWavFiles[r],
                            {},
                            {}});
    stations.push_back({RadioOffIndex(), "Radio Off", std::nullopt, {}, {}});
    return stations;
}
