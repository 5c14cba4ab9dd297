#pragma once

// The stations as the plug-in holds them after discovery and scanning, for
// the scan and check reports: folder stations with their tracks and the .mp3
// files that did not become tracks, then the radio stations and Radio Off.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReportTrack {
    std::string file;
    std::optional<std::string> title, artist, album;
    int32_t lengthMs;
};

struct ReportSkipped {
    std::string file;
    const char* reason;
};

struct ReportStation {
    int32_t index;
    std::string name;
    std::optional<std::string> path;
    std::vector<ReportTrack> tracks;
    std::vector<ReportSkipped> skipped;
};

// Every station in table order: folder stations, the radio stations, Radio Off.
std::vector<ReportStation> DescribeStations();
