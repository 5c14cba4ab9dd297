#include "apps/jukelo-sim/scan_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "apps/jukelo-sim/station_report.h"
#include "backends/posix/posix_text.h"
#include "backends/sim/sim_host.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_scan.h"

namespace {

bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t follow = 4;  // not a lead byte
        if (lead < 0x80)
            follow = 0;
        else if (lead >= 0xC2 && lead < 0xE0)
            follow = 1;
        else if (lead >= 0xE0 && lead < 0xF0)
            follow = 2;
        else if (lead >= 0xF0 && lead < 0xF5)
            follow = 3;
        if (follow > 3 || text.size() - i <= follow) return false;
        for (size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The plug-in's texts are bytes of the ANSI code page, but tags may hold
// UTF-8 and file names on this disk are UTF-8: a text that is valid UTF-8 is
// shown as it is, any other is read as Windows-1252.
std::string JsonString(const std::optional<std::string>& text) {
    if (!text) return "null";
    std::string source = *text;
    if (!IsUtf8(source)) {
        std::string converted;
        for (char c : source) AppendUtf8(converted, Cp1252ToUnicode(static_cast<uint8_t>(c)));
        source = converted;
    }
    std::string out = "\"";
    for (char c : source) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void PrintJson(const std::vector<ReportStation>& stations) {
    std::printf("{\"stations\":[\n");
    for (size_t s = 0; s < stations.size(); ++s) {
        const ReportStation& station = stations[s];
        std::printf("{\"index\":%d,\"name\":%s,\"path\":%s,\"tracks\":[", station.index,
                    JsonString(station.name).c_str(), JsonString(station.path).c_str());
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            std::printf(
                "%s{\"index\":%zu,\"file\":%s,\"title\":%s,\"artist\":%s,\"album\":%s,"
                "\"lengthMs\":%d}",
                t ? "," : "", t, JsonString(track.file).c_str(), JsonString(track.title).c_str(),
                JsonString(track.artist).c_str(), JsonString(track.album).c_str(), track.lengthMs);
        }
        std::printf("],\"skipped\":[");
        for (size_t k = 0; k < station.skipped.size(); ++k)
            std::printf("%s{\"file\":%s,\"reason\":%s}", k ? "," : "",
                        JsonString(station.skipped[k].file).c_str(),
                        JsonString(std::string(station.skipped[k].reason)).c_str());
        std::printf("]}%s\n", s + 1 < stations.size() ? "," : "");
    }
    std::printf("]}\n");
}

const char* Shown(const std::optional<std::string>& text) { return text ? text->c_str() : "-"; }

void PrintText(const std::vector<ReportStation>& stations) {
    for (const ReportStation& station : stations) {
        std::printf("station %d: %s", station.index, station.name.c_str());
        if (station.path) std::printf(" (%s)", station.path->c_str());
        std::printf("\n");
        for (size_t t = 0; t < station.tracks.size(); ++t) {
            const ReportTrack& track = station.tracks[t];
            std::printf("  track %zu: %s | %s | %s | %s | %d ms\n", t, track.file.c_str(),
                        Shown(track.title), Shown(track.artist), Shown(track.album),
                        track.lengthMs);
        }
        for (const ReportSkipped& skipped : station.skipped)
            std::printf("  skipped: %s (%s)\n", skipped.file.c_str(), skipped.reason);
    }
}

}  // namespace

int RunScanReport(int argc, char** argv) {
    std::string gameDir;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (gameDir.empty())
            gameDir = argv[i];
        else
            gameDir.clear(), i = argc;
    }
    if (gameDir.empty()) {
        std::fprintf(stderr, "usage: jukelo-sim scan GAME_DIR [--json]\n");
        return 2;
    }

    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = gameDir;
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
    return 0;
}
