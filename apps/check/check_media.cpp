// The check's sections on what the plug-in loads and plays: the device art,
// the folder stations and the radio files. Paths go through the plug-in's own
// GamePath and the simulated host's OS layer, so they resolve as the plug-in
// resolves them.

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/check/check_report.h"
#include "apps/check/station_report.h"
#include "backends/sim/sim_code_page.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "core/stream_api.h"
#include "formats/texture_dictionary_format.h"
#include "library/name_list.h"
#include "library/playlist_entries.h"
#include "library/station_discovery.h"
#include "library/track_scan.h"

namespace {

constexpr const char* DeviceArtFile = "models\\jukelo_iii.txd";
constexpr const char* DeviceTextureName = "jk_2001";
constexpr const char* WithoutArt = "the device's texts show without its picture";

// What the device art file holds, as far as the check reports it.
struct DeviceArt {
    bool loaded = false;
    std::string why;  // when not loaded
    bool found = false;
    uint32_t width = 0, height = 0;
    std::string pixelFormat;
    std::vector<std::string> names;  // every texture, in file order
};

std::optional<std::vector<uint8_t>> ReadFileBytes(const char* path) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

// The art file read by the reader the simulated host loads it with, which
// takes what the host's own loader takes; the texture is found by name
// without regard to letter case, as the host finds it.
DeviceArt ReadDeviceArt(const char* path) {
    DeviceArt art;
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) {
        art.why = "it cannot be read";
        return art;
    }
    std::vector<TxdTexture> textures;
    if (!ReadTextureDictionary(*bytes, textures, art.why)) return art;
    art.loaded = true;
    for (const TxdTexture& texture : textures) {
        art.names.push_back(texture.name);
        if (art.found || ::strcasecmp(texture.name.c_str(), DeviceTextureName) != 0) continue;
        art.found = true;
        art.width = texture.width;
        art.height = texture.height;
        art.pixelFormat = TxdPixelFormatName(texture);
    }
    return art;
}

bool FileExists(const char* path) {
    const uint32_t attributes = PlatformFileAttributes(path);
    return attributes != InvalidFileAttributes && (attributes & FileAttributeDirectory) == 0;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Duration(int32_t ms) {
    if (ms < 0) ms = 0;
    const int32_t seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The plug-in's Windows-1252 text in UTF-8, as the report shows it.
std::string U(const std::string& text) { return SimHostTextToUtf8(text); }

std::optional<std::string> U(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return U(*text);
}

// A file's name as the player knows it: as the disk spells it where the check
// knows that, else the plug-in's own reading.
std::string ShownFile(const std::string& file, const std::string& realFile) {
    return realFile.empty() ? U(file) : realFile;
}

std::string TrackLine(const ReportTrack& track) {
    const std::string file = ShownFile(track.file, track.realFile);
    std::string line = file + ": " + U(track.title).value_or(file);
    if (track.artist && !track.artist->empty()) line += " / " + U(*track.artist);
    if (track.album && !track.album->empty()) line += " / " + U(*track.album);
    line += ", " + Duration(track.lengthMs);
    // A name the code page cannot spell plays through the short name the
    // disk keeps for it.
    if (!track.shortPath.empty())
        line += " (played through its short name " +
                track.shortPath.substr(track.shortPath.find_last_of('\\') + 1) + ")";
    return line;
}

// Audio files the plug-in does not play.
constexpr const char* OtherAudioTypes[] = {".wav", ".ogg", ".flac", ".wma",
                                           ".m4a", ".aac", ".opus"};

// Why a station's folder gives no track, when the folder shows it: its .mp3
// files sit in a folder inside it, or its audio is all of another type.
std::string WhyNoTrack(const std::string& folder) {
    NameList mp3 = ListFilesWithExtension(folder.c_str(), ".mp3");
    const bool hasMp3 = mp3.count > 0;
    FreeNameList(mp3);
    if (hasMp3) return "";
    NameList subfolders = ListSubfolders(folder.c_str());
    std::string deeper;
    for (int32_t i = 0; i < subfolders.count && deeper.empty(); ++i) {
        const std::string sub = folder + "\\" + subfolders.names[i].text;
        NameList inside = ListFilesWithExtension(sub.c_str(), ".mp3");
        if (inside.count > 0) deeper = subfolders.names[i].text;
        FreeNameList(inside);
    }
    FreeNameList(subfolders);
    if (!deeper.empty())
        return ": its tracks are one folder too deep, in " + Quoted(deeper) +
               "; move them up into the station's folder";
    std::string types;
    for (const char* type : OtherAudioTypes) {
        NameList files = ListFilesWithExtension(folder.c_str(), type);
        if (files.count > 0) types += (types.empty() ? "" : ", ") + std::string(type);
        FreeNameList(files);
    }
    if (!types.empty()) return ": its files are " + types + ", and only .mp3 files play";
    return "";
}

// The audio files of other types beside a station's tracks, named, at most
// a few of them.
std::string OtherAudioFiles(const std::string& folder) {
    constexpr size_t Named = 5;
    std::vector<std::string> names;
    size_t count = 0;
    for (const char* type : OtherAudioTypes) {
        NameList files = ListFilesWithExtension(folder.c_str(), type);
        for (int32_t i = 0; i < files.count; ++i, ++count)
            if (names.size() < Named) names.push_back(files.names[i].text);
        FreeNameList(files);
    }
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    if (count > names.size()) text += " and " + std::to_string(count - names.size()) + " more";
    return text;
}

// Every line of a station is UTF-8: names with letters the code page lacks
// show as the disk spells them, with the short name the plug-in reaches them
// by.
void AddFolderStation(const ReportStation& station, CheckSection& section) {
    const std::string name = station.realName.empty() ? U(station.name) : station.realName;
    const std::string head =
        "station " + std::to_string(station.index + 1) + ", " + Quoted(name) + ": ";
    const auto add = [&](CheckMark mark, std::string text, std::vector<std::string> details = {},
                         nlohmann::ordered_json facts = nullptr) {
        section.lines.push_back(
            {mark, std::move(text), std::move(details), std::move(facts), true});
    };
    nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
    // The short name stands under the line: each volume makes its own, so
    // the line itself says the same on every system.
    std::vector<std::string> details;
    if (!station.shortName.empty() && !station.realName.empty())
        details.push_back("reached by its short name " + station.shortName);
    const auto json = [](const std::optional<std::string>& text) {
        return text ? nlohmann::ordered_json(U(*text)) : nlohmann::ordered_json(nullptr);
    };
    for (const ReportTrack& track : station.tracks) {
        details.push_back(TrackLine(track));
        tracks.push_back({{"file", ShownFile(track.file, track.realFile)},
                          {"title", json(track.title)},
                          {"artist", json(track.artist)},
                          {"album", json(track.album)},
                          {"lengthMs", track.lengthMs}});
    }
    nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
    for (const ReportSkipped& file : station.skipped)
        skipped.push_back({{"file", ShownFile(file.file, file.realFile)}, {"reason", file.reason}});
    // What keeps a playlist file from being read whole, named as the player
    // named it.
    char notice[PlatformMaxPath * 4 + 160] = "";
    if (station.playlist) {
        const std::string file =
            station.realName.empty()
                ? U(station.playlistFile)
                : station.realName +
                      station.playlistFile.substr(station.playlistFile.find_last_of('.'));
        PlaylistFileNotice(file.c_str(), station.playlistWalk, notice, sizeof notice);
    }
    nlohmann::ordered_json facts = {
        {"station", station.index + 1}, {"name", name}, {"tracks", tracks}, {"skipped", skipped}};
    if (!station.shortName.empty()) facts["shortName"] = station.shortName;
    if (notice[0] != '\0') facts["playlistNotice"] = notice;
    const size_t count = station.tracks.size();
    // A folder name the code page cannot hold reaches the plug-in by its
    // short name; without one the path keeps a "?" for each such letter, and
    // no folder has that name.
    const bool unreachedFolder =
        station.path && !station.playlist && station.path->find('?') != std::string::npos;
    const bool viaShortName = station.name.find('?') != std::string::npos && !unreachedFolder;
    const char* what = station.playlist ? "file" : "folder";
    if (count == 0 && unreachedFolder)
        add(CheckMark::Warning,
            head +
                "no playable track: the folder's name has letters outside the Western code "
                "page and its disk keeps no short name for it, so the plug-in cannot open the "
                "folder; rename it with Western letters",
            details, facts);
    else if (count == 0 && notice[0] != '\0')
        add(CheckMark::Warning, head + "no playable track: " + notice, details, facts);
    else if (count == 0)
        add(CheckMark::Warning,
            head + "no playable track; the station stays in the ring, silent" +
                (station.path && !station.playlist ? U(WhyNoTrack(*station.path)) : ""),
            details, facts);
    else
        add(CheckMark::Ok,
            head + std::to_string(count) + (count == 1 ? " track" : " tracks") +
                (viaShortName ? std::string(" (its ") + what +
                                    "'s name has letters outside the Western code page: the "
                                    "plug-in reaches it by its short name)"
                              : ""),
            details, facts);
    if (count > 0 && notice[0] != '\0') add(CheckMark::Warning, head + notice);
    if (count > 0 && station.path && !station.playlist)
        if (const std::string others = OtherAudioFiles(*station.path); !others.empty())
            add(CheckMark::Warning,
                head + "also holds " + U(others) + ", which do not play: only .mp3 files play");
    for (const ReportSkipped& file : station.skipped) {
        const std::string shown = ShownFile(file.file, file.realFile);
        if (std::string_view(file.reason) == "cannot be streamed")
            add(CheckMark::Warning,
                head + "skips " + shown + ": this file is empty or damaged: copy it again");
        else
            add(CheckMark::Warning, head + "skips " + shown + " (" + file.reason + ")");
    }
}

// Folders the discovery does not take, and .mp3 files lying loose in the
// stations folder, where no station plays them.
void AddIgnoredEntries(const char* root, CheckSection& section) {
    // The stations beyond the tenth, in the order discovery meets them.
    PlatformFindData found;
    int32_t stations = 0;
    if (FindHandle find = PlatformFindFirst((std::string(root) + "\\*").c_str(), &found)) {
        do {
            if (!IsStationEntry(found) || ++stations <= MaxFolderStations) continue;
            const bool folder = (found.attributes & FileAttributeDirectory) != 0;
            section.lines.push_back(
                {CheckMark::Warning,
                 std::string(folder ? "folder " : "playlist ") + Quoted(found.name) +
                     " is ignored: the plug-in takes the first " +
                     std::to_string(MaxFolderStations) + " folders and playlists only"});
        } while (PlatformFindNext(find, &found));
        PlatformFindClose(find);
    }
    NameList loose = ListFilesWithExtension(root, ".mp3");
    for (int32_t i = 0; i < loose.count; ++i)
        section.lines.push_back(
            {CheckMark::Warning, std::string(loose.names[i].text) +
                                     " lies directly in mp3_stations: only files inside a "
                                     "station's folder play"});
    FreeNameList(loose);
}

void AddRadioFiles(CheckSection& section) {
    int missing = 0;
    for (int r = 0; r < RadioStationCount; ++r) {
        const std::string file = std::string("AUDIO\\") + RadioWavFiles[r];
        if (FileExists(GamePath(file.c_str()))) continue;
        ++missing;
        section.lines.push_back(
            {CheckMark::Warning,
             file + " is missing: radio station " + Quoted(RadioDisplayNames[r]) + " stays silent",
             {},
             {{"file", file}}});
    }
    if (missing == 0)
        section.lines.push_back({CheckMark::Ok, "all " + std::to_string(RadioStationCount) +
                                                    " radio files in AUDIO\\"});
}

}  // namespace

CheckSection CheckDeviceArt() {
    CheckSection section{"Device art", {}};
    const std::string path = GamePath(DeviceArtFile);
    nlohmann::ordered_json facts = {{"file", DeviceArtFile}, {"texture", DeviceTextureName}};
    if (!FileExists(path.c_str())) {
        section.lines.push_back({CheckMark::Warning,
                                 std::string(DeviceArtFile) + " is missing: " + WithoutArt,
                                 {},
                                 facts});
        return section;
    }
    const DeviceArt art = ReadDeviceArt(path.c_str());
    if (!art.loaded) {
        section.lines.push_back(
            {CheckMark::Warning,
             std::string(DeviceArtFile) + " cannot be loaded (" + art.why + "): " + WithoutArt,
             {},
             facts});
    } else if (!art.found) {
        std::string held;
        for (const std::string& name : art.names) held += (held.empty() ? "" : ", ") + Quoted(name);
        section.lines.push_back({CheckMark::Warning,
                                 std::string(DeviceArtFile) + " holds no texture " +
                                     Quoted(DeviceTextureName) + " (it holds " +
                                     (held.empty() ? "none" : held) + "): " + WithoutArt,
                                 {},
                                 facts});
    } else {
        facts["width"] = art.width;
        facts["height"] = art.height;
        facts["pixelFormat"] = art.pixelFormat;
        section.lines.push_back({CheckMark::Ok,
                                 std::string(DeviceArtFile) + " holds " +
                                     Quoted(DeviceTextureName) + ", " + std::to_string(art.width) +
                                     " x " + std::to_string(art.height) + ", " + art.pixelFormat,
                                 {},
                                 facts});
    }
    return section;
}

// Discovery and the scan as at start-up, without the settings load that
// would write a missing settings file.
CheckSection CheckStations() {
    CheckSection section{"Stations", {}};
    BindStreamApi();
    FillFolderStations();
    for (int32_t i = 0; i < Player.folderCount; ++i) ScanStation(i);

    const std::string root = GamePath("mp3_stations");
    const uint32_t attributes = PlatformFileAttributes(root.c_str());
    if (attributes == InvalidFileAttributes || (attributes & FileAttributeDirectory) == 0) {
        section.lines.push_back({CheckMark::Warning,
                                 "no mp3_stations folder: no folder stations, only the radio "
                                 "stations and Radio Off"});
    } else if (Player.folderCount == 0) {
        section.lines.push_back({CheckMark::Warning,
                                 "mp3_stations holds no folder: no folder stations, only the "
                                 "radio stations and Radio Off"});
    }
    for (const ReportStation& station : DescribeStations())
        if (station.index < Player.folderCount) AddFolderStation(station, section);
    if (!root.empty()) AddIgnoredEntries(root.c_str(), section);
    AddRadioFiles(section);
    return section;
}
