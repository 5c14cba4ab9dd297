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
// A file past the size bound is read up to the last whole line before it;
// tracks past the track bound are counted, not taken.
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
    bool utf8 = false;    // read as UTF-8 (.m3u8, or a UTF-8 or UTF-16 mark at the start)
    bool utf16 = false;   // written in UTF-16 with its mark (Notepad's "Unicode")
    // A NUL character, which no text holds: no text playlist, no entries.
    bool binary = false;
    size_t binaryByte = 0;  // where the first NUL lies, from byte 1 of the file
    // The file goes on past PlaylistMaxBytes: the line the bound cuts is no
    // entry, and nothing after it is read.
    bool pastBound = false;
    int32_t lines = 0;  // the whole lines read
};

// The playlist's folder (no trailing separator) in both texts an entry can
// be written in: a path is built in one text from end to end, so a UTF-8
// entry joins the folder's UTF-8 form and a code-page entry its own.
struct PlaylistFolder {
    const char* codePage;
    const char* utf8;
};

using PlaylistVisitor = void (*)(void* context, const PlaylistEntry& entry);

// Walks the playlist `bytes` whose folder is `folder`, calling `visit` for
// each entry in the file's order. `size` is the file's size, or
// PlaylistMaxBytes + 1 for a longer file, of which only the first
// PlaylistMaxBytes are read. Blank lines and lines that begin with "#"
// (#EXTM3U, #EXTINF) are no entries. A mark at the start decides the text
// whatever the name says, as the editor that saved it meant: UTF-8, or UTF-16
// in either byte order, whose lines are read as UTF-8.
PlaylistWalk WalkPlaylist(const char* bytes, size_t size, const PlaylistFolder& folder,
                          PlaylistText text, PlaylistVisitor visit, void* context);

// A few words for an entry that is no track, for the check and the scan's
// report: "a web address", "not an .mp3 file", ...
const char* PlaylistEntryReason(PlaylistEntryKind kind);

// What keeps the playlist file `fileName` from being read whole, in the
// player's words and with its name, for the log, the scan and the check
// alike: a file that is no text, or one past the size bound. Empty (`out`
// gets "") when the file is read whole.
void PlaylistFileNotice(const char* fileName, const PlaylistWalk& walk, char* out, size_t size);
