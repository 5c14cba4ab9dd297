#pragma once

#include <cstddef>
#include <cstdint>

// The lines of a playlist file (.m3u, .m3u8) as the tracks of a station: each
// line that is not a comment names a file, relative to the playlist's folder
// or absolute (a drive, a "\\server\share", or the root of the playlist's own
// drive). The walk only reads text: whether a named file exists and plays is
// for the station scan to find out.

// Bounds that keep a hostile or mistaken file (a whole disk's listing, a
// binary file with a playlist's name) from eating memory or the start-up.
// A file past the size bound is read up to it; tracks past the track bound
// are counted, not taken.
inline constexpr size_t PlaylistMaxBytes = 4u * 1024u * 1024u;
inline constexpr int32_t PlaylistMaxTracks = 10000;
// A resolved path, long enough for deep music folders, which reach the sound
// library through their short form (a path of 260 bytes or more cannot).
inline constexpr size_t PlaylistMaxPathBytes = 1024;

// The text of a playlist: .m3u in the system's code page, .m3u8 in UTF-8.
enum class PlaylistText { CodePage, Utf8 };

// Whether `fileName` names a playlist (".m3u" or ".m3u8", letter case
// aside), and in which text it is written.
bool IsPlaylistName(const char* fileName, PlaylistText* text);

enum class PlaylistEntryKind {
    Track,     // names an .mp3 file
    Url,       // a web address: only files on a disk play
    NotMp3,    // names something other than an .mp3 file
    BadPath,   // cannot name a file ("C:song.mp3", a separator alone)
    TooLong,   // the resolved path passes PlaylistMaxPathBytes
    PastLimit  // a track past PlaylistMaxTracks
};

struct PlaylistEntry {
    int32_t lineNumber;  // from 1, as an editor counts lines
    PlaylistEntryKind kind;
    bool utf8;  // the path is UTF-8, else in the system's code page
    // The path, resolved against the playlist's folder, with backslashes and
    // without "." or ".." steps, in the playlist's text; empty for Url and
    // TooLong.
    char path[PlaylistMaxPathBytes];
};

struct PlaylistWalk {
    int32_t tracks = 0;   // entries of kind Track, at most PlaylistMaxTracks
    int32_t skipped = 0;  // entries of every other kind
    bool binary = false;  // a NUL byte: no text playlist, no entries
    bool utf8 = false;    // read as UTF-8 (.m3u8, or a mark at the start)
};

using PlaylistVisitor = void (*)(void* context, const PlaylistEntry& entry);

// Walks the playlist `bytes` (the file's first `size` bytes, at most
// PlaylistMaxBytes) whose folder is `folder` (no trailing separator), calling
// `visit` for each entry in the file's order. Blank lines and lines that
// begin with "#" (#EXTM3U, #EXTINF) are no entries. A UTF-8 mark at the start
// makes any playlist UTF-8, as the editor that saved it meant.
PlaylistWalk WalkPlaylist(const char* bytes, size_t size, const char* folder, PlaylistText text,
                          PlaylistVisitor visit, void* context);

// A few words for an entry that is no track, for the check and the scan's
// report: "a web address", "not an .mp3 file", ...
const char* PlaylistEntryReason(PlaylistEntryKind kind);
