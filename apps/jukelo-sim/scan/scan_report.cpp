#include "apps/jukelo-sim/scan/scan_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/jukelo-sim/report/json_values.h"
#include "apps/check/station_report.h"
#include "backends/posix/posix_read_only.h"
#include "backends/sim/sim_code_page.h"
#include "backends/sim/sim_host.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_scan.h"

namespace {

constexpr const char* ScanUsage =
    "usage: jukelo-sim scan GAME_DIR [--json]\n"
    "Lists the stations and tracks the plug-in finds in GAME_DIR, and the .mp3\n"
    "files it leaves out; writes nothing into the folder.\n";

Json TextJson(const std::optional<std::string>& text) {
    return text ? HostTextJson(text->c_str()) : Json(nullptr);
}

void PrintJson(const std::vector<ReportStation>& stations) {
    Json list = Json::array();
    for (const ReportStation& station : stations) {
        Json tracks = Json::array();
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            tracks.push_back({{"index", t},
                              {"file", HostTextJson(track.file.c_str())},
                              {"title", TextJson(track.title)},
                              {"artist", TextJson(track.artist)},
                              {"album", TextJson(track.album)},
                              {"lengthMs", track.lengthMs}});
        }
        Json skipped = Json::array();
        for (const ReportSkipped& file : station.skipped)
            skipped.push_back({{"file", HostTextJson(file.file.c_str())}, {"reason", file.reason}});
        list.push_back({{"index", station.index},
                        {"name", HostTextJson(station.name.c_str())},
                        {"path", TextJson(station.path)},
                        {"tracks", tracks},
                        {"skipped", skipped}});
    }
    const std::string text = JsonText(Json{{"stations", list}});
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Texts in UTF-8 by the same reading as the JSON; "-" for none.
std::string Shown(const std::optional<std::string>& text) {
    return text ? SimHostTextToUtf8(*text) : "-";
}

void PrintText(const std::vector<ReportStation>& stations) {
    for (const ReportStation& station : stations) {
        std::printf("station %d: %s", station.index, Shown(station.name).c_str());
        if (station.path) std::printf(" (%s)", Shown(station.path).c_str());
        std::printf("\n");
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            std::printf("  track %zu: %s | %s | %s | %s | %d ms\n", t, Shown(track.file).c_str(),
                        Shown(track.title).c_str(), Shown(track.artist).c_str(),
                        Shown(track.album).c_str(), track.lengthMs);
        }
        for (const ReportSkipped& skipped : station.skipped)
            std::printf("  skipped: %s (%s)\n", Shown(skipped.file).c_str(), skipped.reason);
    }
}

}  // namespace

int RunScanReport(int argc, char** argv) {
    std::string gameDir;
    bool json = false;
    bool usable = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s", ScanUsage);
            return 0;
        }
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (gameDir.empty() && argv[i][0] != '-')
            gameDir = argv[i];
        else
            usable = false;
    }
    if (gameDir.empty() || !usable) {
        std::fprintf(stderr, "%s", ScanUsage);
        return 2;
    }
    std::error_code failure;
    if (!std::filesystem::is_directory(gameDir, failure)) {
        std::fprintf(stderr, "jukelo-sim scan: %s: %s\n", gameDir.c_str(),
                     std::filesystem::exists(gameDir, failure) ? "not a folder" : "no such folder");
        return 1;
    }

    // The report only looks: the plug-in's start-up would write its settings
    // file into the game folder when it is missing, so every write is refused
    // as on a read-only disk, and start-up goes on with the defaults.
    PosixSetReadOnly(true);
    ResetPluginToLoaded();
    SimConfig config;
    // The plug-in opens its files by paths under the game folder; a relative
    // one would be taken from wherever the sound library looks from.
    config.gameDir = std::filesystem::absolute(gameDir, failure).string();
    SimResetHost(config);
    SimStartGraphics();
    // Start-up builds the lists; a station whose list is still empty is
    // scanned again here, so the report holds even where start-up leaves the
    // lists to the host's own call.
    for (int32_t i = 0; i < Player.folderCount; ++i)
        if (Player.stations[i].firstTrack == nullptr) ScanStation(i);

    const std::vector<ReportStation> stations = DescribeStations();
    if (json)
        PrintJson(stations);
    else
        PrintText(stations);

    SimShutdownGraphics();
    ResetPluginToLoaded();
    PosixSetReadOnly(false);
    return 0;
}
