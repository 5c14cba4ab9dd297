#include "apps/check/station_report.h"

#include <map>
#include <set>
#include <utility>

#include "core/player_state.h"
#include "core/radio_tables.h"
#include "library/playlist_station.h"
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

// What a playlist entry that is no track comes to, in the player's words.
const char* UnreachedReason(HostPathForm form) {
    switch (form) {
        case HostPathForm::Missing:
            return "no such file";
        case HostPathForm::NoShortForm:
            return "its name has letters this system's code page lacks and its disk keeps no "
                   "short name: rename it in plain letters";
        case HostPathForm::TooLong:
            return "its path is too long even in short form: move it to a shorter folder";
        default:
            return "cannot be streamed";
    }
}

struct PlaylistFileFacts {
    std::string name;  // as the player reads it
    std::string line;  // its line in the playlist, and the name
    bool viaShortName;
};

// Why a file the plug-in could name did not become a track.
const char* NotListedReason(const std::string& path) {
    const uint32_t attributes = PlatformFileAttributes(path.c_str());
    if (attributes == InvalidFileAttributes) return "no such file";
    if ((attributes & FileAttributeDirectory) != 0) return "a folder, not a file";
    return "cannot be streamed";
}

struct PlaylistLook {
    std::map<std::string, PlaylistFileFacts> reachable;            // by the 8-bit path
    std::vector<std::pair<std::string, const char*>> unreachable;  // the line, the reason
};

void LookAtEntry(void* context, const PlaylistFile& file) {
    auto& look = *static_cast<PlaylistLook*>(context);
    const PlaylistEntry& entry = *file.entry;
    std::string line = "line " + std::to_string(entry.lineNumber);
    if (entry.kind == PlaylistEntryKind::Track)
        line += std::string(": ") + file.shownName;
    else if (entry.path[0] != '\0')
        line += ": " + FileNameOf(entry.path);
    if (entry.kind != PlaylistEntryKind::Track) {
        look.unreachable.emplace_back(line, PlaylistEntryReason(entry.kind));
    } else if (file.form == HostPathForm::Whole || file.form == HostPathForm::Short) {
        look.reachable.emplace(file.hostPath, PlaylistFileFacts{file.shownName, line,
                                                                file.form == HostPathForm::Short});
    } else {
        look.unreachable.emplace_back(line, UnreachedReason(file.form));
    }
}

ReportStation DescribePlaylistStation(int32_t index) {
    const FolderStation& slot = Player.stations[index];
    ReportStation station{index, slot.name, true, Text(slot.path), {}, {}};
    PlaylistLook look;
    if (!VisitPlaylistFile(slot, LookAtEntry, &look, nullptr)) {
        station.skipped.push_back({FileNameOf(slot.path), "the playlist cannot be read"});
        return station;
    }
    std::set<std::string> listed;
    for (const TrackRecord* track = slot.firstTrack; track != nullptr; track = track->next) {
        const auto facts = look.reachable.find(track->path);
        ReportTrack report{FileNameOf(track->path), "",
                           Text(track->title),      Text(track->artist),
                           Text(track->album),      track->lengthMs};
        if (facts != look.reachable.end()) {
            report.file = facts->second.name;
            if (facts->second.viaShortName) report.shortPath = track->path;
        }
        station.tracks.push_back(report);
        listed.insert(track->path);
    }
    for (const auto& [path, facts] : look.reachable)
        if (listed.count(path) == 0) station.skipped.push_back({facts.line, NotListedReason(path)});
    for (const auto& [line, reason] : look.unreachable) station.skipped.push_back({line, reason});
    return station;
}

// Why a listed file of a folder station is not a track, in the player's words.
const char* FolderFileReason(const EntryName& file) {
    if (WhyUnreached(file) == UnreachedFile::NoShortName)
        return UnreachedReason(HostPathForm::NoShortForm);
    return "path too long";
}

ReportStation DescribeFolderStation(int32_t index) {
    const FolderStation& slot = Player.stations[index];
    if (slot.playlist) return DescribePlaylistStation(index);
    ReportStation station{index, slot.name, false, Text(slot.path), {}, {}};
    // The listed files by the path the scan opened each by: a track reached
    // by its short name shows the name the player knows, and the short one.
    std::map<std::string, const EntryName*> reached;
    NameList files = ListFilesWithExtension(slot.path, ".mp3");
    for (int32_t i = 0; i < files.count; ++i) {
        const EntryName& file = files.names[i];
        if (const char* hostName = TrackFileName(slot.path, file))
            reached.emplace(std::string(slot.path) + "\\" + hostName, &file);
        else
            station.skipped.push_back({file.text, FolderFileReason(file)});
    }
    std::set<std::string> listed;
    for (const TrackRecord* track = slot.firstTrack; track != nullptr; track = track->next) {
        ReportTrack report{FileNameOf(track->path), "",
                           Text(track->title),      Text(track->artist),
                           Text(track->album),      track->lengthMs};
        const auto file = reached.find(track->path);
        if (file != reached.end() && report.file != file->second->text) {
            report.file = file->second->text;
            report.shortPath = track->path;
        }
        station.tracks.push_back(report);
        listed.insert(track->path);
    }
    for (const auto& [path, file] : reached)
        if (listed.count(path) == 0) station.skipped.push_back({file->text, "cannot be streamed"});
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
                            false,
                            std::string("AUDIO\\") + RadioWavFiles[r],
                            {},
                            {}});
    stations.push_back({RadioOffIndex(), "Radio Off", false, std::nullopt, {}, {}});
    return stations;
}
