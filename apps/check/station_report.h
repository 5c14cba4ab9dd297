#pragma once

// The stations as the plug-in holds them after discovery and scanning, for
// the scan and check reports: folder and playlist stations with their tracks
// and the .mp3 files or playlist entries that did not become tracks, then the
// radio stations and Radio Off.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/playlist_entries.h"

struct ReportTrack {
    std::string file;
    // The file's name as the disk spells it, in UTF-8, where the check knows
    // it (letters the code page lacks show as "?" in `file`); else empty.
    std::string realFile;
    // The short (8.3) path the plug-in reaches the file by, where its long
    // name or path is beyond the 8-bit file functions; empty otherwise.
    std::string shortPath;
    std::optional<std::string> title, artist, album;
    int32_t lengthMs;
};

struct ReportSkipped {
    std::string file;
    const char* reason;
    std::string realFile = "";  // as ReportTrack's
};

struct ReportStation {
    int32_t index;
    std::string name;
    bool playlist = false;  // a playlist file's station; `path` is the file
    std::optional<std::string> path;
    std::vector<ReportTrack> tracks;
    // Playlist entries in line order, then a folder's files.
    std::vector<ReportSkipped> skipped;
    // The station's name as the disk spells it, in UTF-8, where it holds
    // letters the code page lacks; else empty. `shortName`: the name its
    // path takes instead, where it does.
    std::string realName = "";
    std::string shortName = "";
    // A playlist station's file, named as the player named it, and what the
    // walk found of it as a whole (PlaylistFileNotice).
    std::string playlistFile = "";
    PlaylistWalk playlistWalk = {};
};

// Every station in table order: folder stations, the radio stations, Radio Off.
std::vector<ReportStation> DescribeStations();
