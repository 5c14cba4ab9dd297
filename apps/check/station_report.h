#pragma once

// The stations as the plug-in holds them after discovery and scanning, for
// the scan and check reports: folder and playlist stations with their tracks
// and the .mp3 files or playlist entries that did not become tracks, then the
// radio stations and Radio Off.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReportTrack {
    std::string file;
    // The short (8.3) path the plug-in reaches the file by, where its long
    // name or path is beyond the 8-bit file functions; empty otherwise.
    std::string shortPath;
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
    bool playlist = false;  // a playlist file's station; `path` is the file
    std::optional<std::string> path;
    std::vector<ReportTrack> tracks;
    std::vector<ReportSkipped> skipped;
};

// Every station in table order: folder stations, the radio stations, Radio Off.
std::vector<ReportStation> DescribeStations();
