#include "apps/check/station_report.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "apps/check/check_disk.h"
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

// A track as the report lists it, by its file's name and its tags.
ReportTrack TrackReport(const TrackRecord& track) {
    return {
        FileNameOf(track.path), "", "", Text(track.title), Text(track.artist), Text(track.album),
        track.lengthMs};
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

// Why a file the plug-in could name did not become a track.
const char* NotListedReason(const std::string& path) {
    const uint32_t attributes = PlatformFileAttributes(path.c_str());
    if (attributes == InvalidFileAttributes) return "no such file";
    if ((attributes & FileAttributeDirectory) != 0) return "a folder, not a file";
    return "cannot be streamed";
}

bool HasUnspelledLetters(const std::string& text) { return text.find('?') != std::string::npos; }

// One entry of a playlist as the check reports it, in line order.
struct PlaylistLine {
    std::string line;      // "line 3: name", the name as the player reads it
    std::string realLine;  // the same with the name in UTF-8 from the entry
    std::string name;      // the file's name as the player reads it
    std::string realName;  // and in UTF-8, from a UTF-8 entry; else empty
    std::string hostPath;  // the 8-bit path, when the entry reaches a file
    bool viaShortName = false;
    const char* reason = nullptr;  // why it does not, else none
};

struct PlaylistLook {
    std::vector<PlaylistLine> lines;
    std::map<std::string, size_t> reachable;  // the first line of each 8-bit path
};

void LookAtEntry(void* context, const PlaylistFile& file) {
    auto& look = *static_cast<PlaylistLook*>(context);
    const PlaylistEntry& entry = *file.entry;
    PlaylistLine line;
    line.line = "line " + std::to_string(entry.lineNumber);
    line.realLine = line.line;
    if (entry.kind == PlaylistEntryKind::Track)
        line.name = file.shownName;
    else if (entry.path[0] != '\0')
        line.name = FileNameOf(entry.path);
    if (entry.utf8 && entry.path[0] != '\0') line.realName = FileNameOf(entry.path);
    if (!line.name.empty()) {
        line.line += ": " + line.name;
        line.realLine += ": " + (line.realName.empty() ? line.name : line.realName);
    }
    if (!entry.utf8) line.realLine.clear();
    if (entry.kind != PlaylistEntryKind::Track) {
        line.reason = PlaylistEntryReason(entry.kind);
    } else if (file.form == HostPathForm::Whole || file.form == HostPathForm::Short) {
        line.hostPath = file.hostPath;
        line.viaShortName = file.form == HostPathForm::Short;
        look.reachable.emplace(line.hostPath, look.lines.size());
    } else {
        line.reason = UnreachedReason(file.form);
    }
    look.lines.push_back(std::move(line));
}

// The real name of the station's file or folder, where its name has letters
// the code page lacks, and the short name its path takes instead.
void NameStation(const FolderStation& slot, ReportStation& station) {
    const std::string path = slot.path;
    const size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos) return;
    const std::string step = path.substr(cut + 1);
    std::string own = slot.name;
    if (slot.playlist) own += step.substr(std::min(step.size(), step.find_last_of('.')));
    // The path takes the short name where the code page cannot spell the
    // name (a playlist's short name also cuts ".m3u8" to ".M3U").
    if (step != own && (!slot.playlist || step.find('~') != std::string::npos))
        station.shortName = step;
    if (!HasUnspelledLetters(slot.name)) return;
    std::optional<std::string> real = CheckRealName(path.substr(0, cut), step);
    if (!real) return;
    if (slot.playlist) real->resize(std::min(real->size(), real->find_last_of('.')));
    station.realName = *real;
}

ReportStation DescribePlaylistStation(int32_t index) {
    const FolderStation& slot = Player.stations[index];
    ReportStation station{index, slot.name, true, Text(slot.path), {}, {}};
    NameStation(slot, station);
    char file[PlatformMaxPath + 8];
    PlaylistFileName(slot, file, sizeof file);
    station.playlistFile = file;
    PlaylistLook look;
    if (!VisitPlaylistFile(slot, LookAtEntry, &look, &station.playlistWalk)) {
        station.skipped.push_back(
            {FileNameOf(slot.path), "the playlist cannot be read",
             station.realName.empty()
                 ? ""
                 : station.realName +
                       station.playlistFile.substr(station.playlistFile.find_last_of('.'))});
        return station;
    }
    std::set<std::string> listed;
    for (const TrackRecord* track = slot.firstTrack; track != nullptr; track = track->next) {
        const auto facts = look.reachable.find(track->path);
        ReportTrack report = TrackReport(*track);
        if (facts != look.reachable.end()) {
            const PlaylistLine& line = look.lines[facts->second];
            report.file = line.name;
            report.realFile = line.realName;
            if (line.viaShortName) report.shortPath = track->path;
        }
        station.tracks.push_back(report);
        listed.insert(track->path);
    }
    // The entries passed over in the order of their lines, whatever kept
    // each from playing.
    for (const PlaylistLine& line : look.lines) {
        if (line.reason != nullptr)
            station.skipped.push_back({line.line, line.reason, line.realLine});
        else if (listed.count(line.hostPath) == 0)
            station.skipped.push_back({line.line, NotListedReason(line.hostPath), line.realLine});
    }
    return station;
}

// Why a listed file of a folder station is not a track, in the player's words.
const char* FolderFileReason(const EntryName& file) {
    if (WhyUnreached(file) == UnreachedFile::NoShortName)
        return UnreachedReason(HostPathForm::NoShortForm);
    return "path too long";
}

// The UTF-8 name of a file of the folder the plug-in knows as `name`, where
// that has letters the code page lacks; else empty.
std::string RealFileName(const char* folder, const std::string& shown, const std::string& name) {
    if (!HasUnspelledLetters(shown)) return "";
    return CheckRealName(folder, name).value_or("");
}

ReportStation DescribeFolderStation(int32_t index) {
    const FolderStation& slot = Player.stations[index];
    if (slot.playlist) return DescribePlaylistStation(index);
    ReportStation station{index, slot.name, false, Text(slot.path), {}, {}};
    NameStation(slot, station);
    // The listed files by the path the scan opened each by: a track reached
    // by its short name shows the name the player knows, and the short one.
    std::map<std::string, const EntryName*> reached;
    NameList files = ListFilesWithExtension(slot.path, ".mp3");
    for (int32_t i = 0; i < files.count; ++i) {
        const EntryName& file = files.names[i];
        if (const char* hostName = TrackFileName(slot.path, file))
            reached.emplace(std::string(slot.path) + "\\" + hostName, &file);
        else
            station.skipped.push_back(
                {file.text, FolderFileReason(file), RealFileName(slot.path, file.text, file.text)});
    }
    std::set<std::string> listed;
    for (const TrackRecord* track = slot.firstTrack; track != nullptr; track = track->next) {
        ReportTrack report = TrackReport(*track);
        const auto file = reached.find(track->path);
        if (file != reached.end() && report.file != file->second->text) {
            report.realFile = RealFileName(slot.path, file->second->text, report.file);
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
