#include "library/playlist_entries.h"

#include <cstring>

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithNoCase(const char* text, size_t length, const char* suffix) {
    const size_t suffixLength = std::strlen(suffix);
    if (length < suffixLength) return false;
    for (size_t i = 0; i < suffixLength; ++i)
        if (LowerAscii(text[length - suffixLength + i]) != suffix[i]) return false;
    return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A web address: letters, then "://" ("http://", "https://", "file://"). One
// letter before the colon is a drive ("C://music/a.mp3" is a path).
bool IsUrl(const char* line, size_t length) {
    size_t letters = 0;
    while (letters < length && IsAsciiLetter(line[letters])) ++letters;
    return letters >= 2 && letters + 3 <= length && line[letters] == ':' &&
           line[letters + 1] == '/' && line[letters + 2] == '/';
}

// A path made one step at a time in a bounded buffer. The root ("C:",
// "\\server\share", or nothing for a path from the top of a drive-less
// system) is never stepped out of: ".." at the root stays there, as on
// Windows.
struct PathBuilder {
    char* out;
    size_t length = 0;
    size_t rootLength = 0;
    bool absolute = false;  // steps begin with a separator
    bool tooLong = false;
};

void Append(PathBuilder& path, const char* text, size_t length) {
    if (path.length + length + 1 > PlaylistMaxPathBytes) {
        path.tooLong = true;
        return;
    }
    std::memcpy(path.out + path.length, text, length);
    path.length += length;
    path.out[path.length] = '\0';
}

void Step(PathBuilder& path, const char* name, size_t length) {
    if (length == 0 || (length == 1 && name[0] == '.')) return;
    if (length == 2 && name[0] == '.' && name[1] == '.') {
        size_t cut = path.length;
        while (cut > path.rootLength && path.out[cut - 1] != '\\') --cut;
        // The separator before the last step goes with it.
        if (cut > path.rootLength) --cut;
        path.length = cut;
        path.out[cut] = '\0';
        return;
    }
    if (path.absolute || path.length > path.rootLength) Append(path, "\\", 1);
    Append(path, name, length);
}

// Takes every step of `text` after its first `from` bytes.
void StepsOf(PathBuilder& path, const char* text, size_t length, size_t from) {
    size_t start = from;
    for (size_t i = from; i <= length; ++i) {
        if (i == length || IsSeparator(text[i])) {
            Step(path, text + start, i - start);
            start = i + 1;
        }
    }
}

enum class RootKind { Relative, Drive, Share, TopOfDrive, Bad };

// The root of `text` and how many of its bytes it takes.
RootKind RootOf(const char* text, size_t length, size_t* rootLength) {
    *rootLength = 0;
    if (length >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        // "\\server\share": both names are part of the root.
        size_t i = 2;
        const size_t serverStart = i;
        while (i < length && !IsSeparator(text[i])) ++i;
        if (i == serverStart || i == length) return RootKind::Bad;
        const size_t shareStart = ++i;
        while (i < length && !IsSeparator(text[i])) ++i;
        if (i == shareStart) return RootKind::Bad;
        *rootLength = i;
        return RootKind::Share;
    }
    if (length >= 2 && IsAsciiLetter(text[0]) && text[1] == ':') {
        // "C:song.mp3" means the drive's current folder, which a game's
        // plug-in cannot know.
        if (length == 2 || !IsSeparator(text[2])) return RootKind::Bad;
        *rootLength = 2;
        return RootKind::Drive;
    }
    if (length >= 1 && IsSeparator(text[0])) return RootKind::TopOfDrive;
    return RootKind::Relative;
}

void StartAt(PathBuilder& path, const char* root, size_t rootLength, bool absolute) {
    path.length = 0;
    path.out[0] = '\0';
    // The root's own separators read as backslashes.
    for (size_t i = 0; i < rootLength && !path.tooLong; ++i)
        Append(path, IsSeparator(root[i]) ? "\\" : root + i, 1);
    path.rootLength = path.length;
    path.absolute = absolute;
}

// The entry `line` resolved against `folder` into `path`.
PlaylistEntryKind Resolve(const char* folder, const char* line, size_t length, char* out) {
    if (IsUrl(line, length)) return PlaylistEntryKind::Url;
    PathBuilder path{out};
    size_t lineRoot = 0;
    const RootKind kind = RootOf(line, length, &lineRoot);
    if (kind == RootKind::Bad) return PlaylistEntryKind::BadPath;
    if (kind == RootKind::Drive || kind == RootKind::Share) {
        StartAt(path, line, lineRoot, true);
    } else {
        const size_t folderLength = std::strlen(folder);
        size_t folderRoot = 0;
        const RootKind folderKind = RootOf(folder, folderLength, &folderRoot);
        StartAt(path, folder, folderRoot,
                folderKind != RootKind::Relative && folderKind != RootKind::Bad);
        if (kind == RootKind::Relative) StepsOf(path, folder, folderLength, folderRoot);
    }
    StepsOf(path, line, length, lineRoot);
    if (path.tooLong) {
        out[0] = '\0';
        return PlaylistEntryKind::TooLong;
    }
    const char* name = std::strrchr(out, '\\');
    name = name ? name + 1 : out;
    return EndsWithNoCase(name, std::strlen(name), ".mp3") ? PlaylistEntryKind::Track
                                                           : PlaylistEntryKind::NotMp3;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool IsPlaylistName(const char* fileName, PlaylistText* text) {
    const size_t length = std::strlen(fileName);
    if (EndsWithNoCase(fileName, length, ".m3u8")) {
        *text = PlaylistText::Utf8;
        return length > 5;
    }
    if (EndsWithNoCase(fileName, length, ".m3u")) {
        *text = PlaylistText::CodePage;
        return length > 4;
    }
    return false;
}

PlaylistWalk WalkPlaylist(const char* bytes, size_t size, const char* folder, PlaylistText text,
                          PlaylistVisitor visit, void* context) {
    PlaylistWalk walk;
    if (size > PlaylistMaxBytes) size = PlaylistMaxBytes;
    if (std::memchr(bytes, '\0', size) != nullptr) {
        walk.binary = true;
        return walk;
    }
    size_t at = 0;
    walk.utf8 = text == PlaylistText::Utf8;
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        walk.utf8 = true;
        at = 3;
    }
    PlaylistEntry entry{};
    entry.utf8 = walk.utf8;
    int32_t lineNumber = 0;
    while (at < size) {
        ++lineNumber;
        size_t end = at;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        // CRLF, LF, or a lone CR as old editors wrote it.
        size_t next = end;
        if (next < size)
            next += bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n' ? 2 : 1;

        size_t start = at;
        while (start < end && IsBlank(bytes[start])) ++start;
        size_t stop = end;
        while (stop > start && IsBlank(bytes[stop - 1])) --stop;
        at = next;
        if (start == stop || bytes[start] == '#') continue;

        entry.lineNumber = lineNumber;
        entry.path[0] = '\0';
        entry.kind = Resolve(folder, bytes + start, stop - start, entry.path);
        if (entry.kind == PlaylistEntryKind::Track) {
            if (walk.tracks < PlaylistMaxTracks) {
                ++walk.tracks;
            } else {
                entry.kind = PlaylistEntryKind::PastLimit;
            }
        }
        if (entry.kind == PlaylistEntryKind::Url) entry.path[0] = '\0';
        if (entry.kind != PlaylistEntryKind::Track) ++walk.skipped;
        visit(context, entry);
    }
    return walk;
}

static_assert(PlaylistMaxTracks == 10000, "the reason below names the bound");

const char* PlaylistEntryReason(PlaylistEntryKind kind) {
    switch (kind) {
        case PlaylistEntryKind::Track:
            return "a track";
        case PlaylistEntryKind::Url:
            return "a web address: only files on a disk play";
        case PlaylistEntryKind::NotMp3:
            return "not an .mp3 file: only .mp3 files play";
        case PlaylistEntryKind::BadPath:
            return "names no file";
        case PlaylistEntryKind::TooLong:
            return "a path too long to open";
        case PlaylistEntryKind::PastLimit:
            return "past the 10000 tracks a playlist station holds";
    }
    return "";
}
