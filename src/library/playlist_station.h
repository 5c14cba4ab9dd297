#pragma once

#include "core/platform.h"
#include "library/playlist_entries.h"

struct FolderStation;
struct TrackRecord;

// One entry of a playlist station with the 8-bit path that reaches its file.
struct PlaylistFile {
    const PlaylistEntry* entry;  // the line as read
    // For a track entry, how the host's sound library reaches the file:
    // Whole or Short give `hostPath`; the other forms say why nothing does.
    HostPathForm form;
    const char* hostPath;  // empty unless the file is reachable
    // The file's name as the player reads it, in the code page ("?" for the
    // letters it lacks): a track's title when its tags give none.
    const char* shownName;
};

using PlaylistFileVisitor = void (*)(void* context, const PlaylistFile& file);

// Reads the station's playlist file (start-up and rescans only) and hands
// each entry on in the file's order. The scan and the reports share it, so
// they agree on which entries are tracks. False when the file cannot be read;
// `walk`, when given, gets the counts.
bool VisitPlaylistFile(const FolderStation& station, PlaylistFileVisitor visit, void* context,
                       PlaylistWalk* walk);

// Builds the track list of playlist station `index` into `station` from its
// reachable entries, each read as a folder's files are, and keeps what the
// walk found of the file as a whole in the station's `playlistWalk`. False
// when the library worker was asked to stop before the list was whole.
bool ScanPlaylistStation(int32_t index, FolderStation& station);

// Whether the station's playlist file was saved anew (or removed) since its
// last scan: one look at the file's directory entry.
bool PlaylistChanged(const FolderStation& station);

// The playlist's file name as the player named it: the station's name and
// the extension its text comes from (the path may be the short name).
void PlaylistFileName(const FolderStation& station, char* out, size_t size);
