#include "apps/jukelo-sim/scan/scan_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/check/station_report.h"
#include "apps/command-line/command_line.h"
#include "apps/jukelo-sim/report/json_values.h"
#include "backends/posix/posix_read_only.h"
#include "backends/sim/sim_code_page.h"
#include "backends/sim/sim_host.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/playlist_entries.h"
#include "library/track_scan.h"

namespace {

Json TextJson(const std::optional<std::string>& text) {
    return text ? HostTextJson(text->c_str()) : Json(nullptr);
}

// What keeps a playlist station's file from being read whole; none when
// nothing does.
std::optional<std::string> Notice(const ReportStation& station) {
    if (!station.playlist) return std::nullopt;
    char notice[PlatformMaxPath + 160];
    PlaylistFileNotice(station.playlistFile.c_str(), station.playlistWalk, notice, sizeof notice);
    if (notice[0] == '\0') return std::nullopt;
    return std::string(notice);
}

void PrintJson(const std::vector<ReportStation>& stations) {
    Json list = Json::array();
    for (const ReportStation& station : stations) {
        Json tracks = Json::array();
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            tracks.push_back(
                {{"index", t},
                 {"file", HostTextJson(track.file.c_str())},
                 {"title", TextJson(track.title)},
                 {"artist", TextJson(track.artist)},
                 {"album", TextJson(track.album)},
                 {"lengthMs", track.lengthMs},
                 {"shortPath", track.shortPath.empty() ? Json(nullptr)
                                                       : HostTextJson(track.shortPath.c_str())}});
        }
        Json skipped = Json::array();
        for (const ReportSkipped& file : station.skipped)
            skipped.push_back({{"file", HostTextJson(file.file.c_str())}, {"reason", file.reason}});
        list.push_back({{"index", station.index},
                        {"name", HostTextJson(station.name.c_str())},
                        {"playlist", station.playlist},
                        {"path", TextJson(station.path)},
                        {"tracks", tracks},
                        {"skipped", skipped},
                        {"notice", TextJson(Notice(station))}});
    }
    const std::string text = JsonText(Json{{"stations", list}});
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Texts in UTF-8 by the same reading as the JSON; "-" for none.
std::string Shown(const std::optional<std::string>& text) {
    return text ? SimHostTextToUtf8(*text) : "-";
}

// Stations and tracks numbered from 1, as the digit keys and the check count
// them (the JSON keeps the plug-in's own indexes, from 0).
void PrintText(const std::vector<ReportStation>& stations) {
    for (const ReportStation& station : stations) {
        std::printf("station %d: %s", station.index + 1, Shown(station.name).c_str());
        if (station.path)
            std::printf(" (%s%s)", station.playlist ? "playlist " : "",
                        ShownPath(Shown(station.path)).c_str());
        std::printf("\n");
        if (const std::optional<std::string> notice = Notice(station))
            std::printf("  %s\n", Shown(notice).c_str());
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            std::printf("  track %zu: %s | %s | %s | %s | %d ms\n", t + 1,
                        Shown(track.file).c_str(), Shown(track.title).c_str(),
                        Shown(track.artist).c_str(), Shown(track.album).c_str(), track.lengthMs);
            if (!track.shortPath.empty())
                std::printf("    played through its short name: %s\n",
                            Shown(track.shortPath).c_str());
        }
        for (const ReportSkipped& skipped : station.skipped)
            std::printf("  skipped: %s (%s)\n", Shown(skipped.file).c_str(), skipped.reason);
    }
}

}  // namespace

CLI::App* AddScanCommand(CLI::App& app, ScanRequest& request) {
    CLI::App* scan = app.add_subcommand(
        "scan",
        "Lists the stations and tracks the plug-in finds in GAME_DIR, and the .mp3 files it "
        "leaves out; writes nothing into the folder. Stations and tracks are numbered from 1.");
    scan->add_option("GAME_DIR", request.gameDir, "the game folder")->required();
    scan->add_flag("--json", request.json, "the report as JSON (indexes from 0)");
    scan->add_flag("--no-short-names{false}", request.shortNames,
                   "as on a disk that keeps no short (8.3) names");
    scan->footer("Exit codes: 0 listed, 1 the folder cannot be read, 2 bad usage.");
    return scan;
}

int RunScanReport(const CLI::App& app, const ScanRequest& request) {
    const std::string& gameDir = request.gameDir;
    const std::string problem = GameFolderProblem(gameDir);
    if (!problem.empty()) return CommandFailure(app, problem);
    std::error_code failure;

    // The report only looks: the plug-in's start-up would write its settings
    // file into the game folder when it is missing, so every write is refused
    // as on a read-only disk, and start-up goes on with the defaults.
    PosixSetReadOnly(true);
    ResetPluginToLoaded();
    SimConfig config;
    // The plug-in opens its files by paths under the game folder; a relative
    // one would be taken from wherever the sound library looks from.
    config.gameDir = std::filesystem::absolute(gameDir, failure).string();
    config.shortNames = request.shortNames;
    SimResetHost(config);
    SimStartGraphics();
    // Start-up builds the lists; a station whose list is still empty is
    // scanned again here, so the report holds even where start-up leaves the
    // lists to the host's own call.
    for (int32_t i = 0; i < Player.folderCount; ++i)
        if (Player.stations[i].firstTrack == nullptr) ScanStation(i);

    const std::vector<ReportStation> stations = DescribeStations();
    if (request.json)
        PrintJson(stations);
    else
        PrintText(stations);

    SimShutdownGraphics();
    ResetPluginToLoaded();
    PosixSetReadOnly(false);
    return 0;
}
