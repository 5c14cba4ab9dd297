#include "library/playlist_entries.h"

#include <cstdio>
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

// The longest line of a UTF-16 file taken as an entry, in UTF-8: room for
// the longest path in any step it may name. A longer line names no file that
// can be opened.
constexpr size_t DecodedLineBytes = 4 * PlaylistMaxPathBytes;

enum class Encoding { Bytes, Utf16Le, Utf16Be };

// The file's lines one after another: an 8-bit file's in place, a UTF-16
// file's made UTF-8 in a buffer of its own.
struct LineReader {
    const char* bytes;
    size_t size;       // the bytes read, at most PlaylistMaxBytes
    size_t available;  // and those given, one past the bound for a longer file
    size_t at;
    Encoding encoding;
    char decoded[DecodedLineBytes];
};

struct Line {
    const char* text;
    size_t length;
    bool ended;     // by a line end, not by the end of what was read
    bool overflow;  // a UTF-16 line longer than the buffer
};

uint16_t UnitAt(const LineReader& reader, size_t at) {
    const auto low = uint8_t(reader.bytes[at]);
    const auto high = uint8_t(reader.bytes[at + 1]);
    return reader.encoding == Encoding::Utf16Le ? uint16_t(low | high << 8)
                                                : uint16_t(high | low << 8);
}

void PutUtf8(Line& line, char* buffer, uint32_t point) {
    char bytes[4];
    size_t count = 0;
    if (point < 0x80) {
        bytes[count++] = char(point);
    } else if (point < 0x800) {
        bytes[count++] = char(0xC0 | point >> 6);
        bytes[count++] = char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes[count++] = char(0xE0 | point >> 12);
        bytes[count++] = char(0x80 | (point >> 6 & 0x3F));
        bytes[count++] = char(0x80 | (point & 0x3F));
    } else {
        bytes[count++] = char(0xF0 | point >> 18);
        bytes[count++] = char(0x80 | (point >> 12 & 0x3F));
        bytes[count++] = char(0x80 | (point >> 6 & 0x3F));
        bytes[count++] = char(0x80 | (point & 0x3F));
    }
    if (line.length + count > DecodedLineBytes) {
        line.overflow = true;
        return;
    }
    std::memcpy(buffer + line.length, bytes, count);
    line.length += count;
}

// CRLF, LF, or a lone CR as old editors wrote it, in either encoding.
bool NextLine(LineReader& reader, Line* line) {
    if (reader.encoding == Encoding::Bytes) {
        if (reader.at >= reader.size) return false;
        const char* bytes = reader.bytes;
        size_t end = reader.at;
        while (end < reader.size && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        // A line that reaches the bound is whole when the byte past it ends it.
        const bool ended = end < reader.size ||
                           (end < reader.available && (bytes[end] == '\n' || bytes[end] == '\r'));
        *line = Line{bytes + reader.at, end - reader.at, ended, false};
        size_t next = end;
        if (next < reader.size)
            next +=
                bytes[next] == '\r' && next + 1 < reader.size && bytes[next + 1] == '\n' ? 2 : 1;
        reader.at = next;
        return true;
    }
    // A last odd byte is half a character: no text.
    if (reader.at + 1 >= reader.size) return false;
    *line = Line{reader.decoded, 0, false, false};
    while (reader.at + 1 < reader.size) {
        uint32_t unit = UnitAt(reader, reader.at);
        reader.at += 2;
        if (unit == '\n' || unit == '\r') {
            line->ended = true;
            if (unit == '\r' && reader.at + 1 < reader.size && UnitAt(reader, reader.at) == '\n')
                reader.at += 2;
            break;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && reader.at + 1 < reader.size &&
            UnitAt(reader, reader.at) >= 0xDC00 && UnitAt(reader, reader.at) <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (UnitAt(reader, reader.at) - 0xDC00);
            reader.at += 2;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;  // half a pair names no file
        }
        PutUtf8(*line, reader.decoded, unit);
    }
    return true;
}

// Where the first NUL character lies, from byte 1; 0 when there is none.
size_t FirstNul(const LineReader& reader) {
    if (reader.encoding == Encoding::Bytes) {
        const void* nul = std::memchr(reader.bytes + reader.at, '\0', reader.size - reader.at);
        return nul == nullptr ? 0 : size_t(static_cast<const char*>(nul) - reader.bytes) + 1;
    }
    for (size_t at = reader.at; at + 1 < reader.size; at += 2)
        if (UnitAt(reader, at) == 0) return at + 1;
    return 0;
}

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

PlaylistWalk WalkPlaylist(const char* bytes, size_t size, const PlaylistFolder& folder,
                          PlaylistText text, PlaylistVisitor visit, void* context) {
    PlaylistWalk walk;
    const size_t available = size;
    if (size > PlaylistMaxBytes) {
        size = PlaylistMaxBytes;
        walk.pastBound = true;
    }
    LineReader reader{bytes, size, available, 0, Encoding::Bytes, {}};
    walk.utf8 = text == PlaylistText::Utf8;
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        walk.utf8 = true;
        reader.at = 3;
    } else if (size >= 2 &&
               (std::memcmp(bytes, "\xFF\xFE", 2) == 0 || std::memcmp(bytes, "\xFE\xFF", 2) == 0)) {
        walk.utf8 = walk.utf16 = true;
        reader.encoding = bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be;
        reader.at = 2;
    }
    walk.binaryByte = FirstNul(reader);
    if (walk.binaryByte != 0) {
        walk.binary = true;
        return walk;
    }
    PlaylistEntry entry{};
    entry.utf8 = walk.utf8;
    const char* entryFolder = walk.utf8 ? folder.utf8 : folder.codePage;
    Line line{};
    while (NextLine(reader, &line)) {
        // The bound cut this line: what it held is not known.
        if (walk.pastBound && !line.ended) break;
        ++walk.lines;
        size_t start = 0;
        while (start < line.length && IsBlank(line.text[start])) ++start;
        size_t stop = line.length;
        while (stop > start && IsBlank(line.text[stop - 1])) --stop;
        if (start == stop || line.text[start] == '#') continue;

        entry.lineNumber = walk.lines;
        entry.path[0] = '\0';
        entry.kind = line.overflow
                         ? PlaylistEntryKind::TooLong
                         : Resolve(entryFolder, line.text + start, stop - start, entry.path);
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

static_assert(PlaylistMaxBytes == 4u * 1024u * 1024u, "the notice below names the bound");

void PlaylistFileNotice(const char* fileName, const PlaylistWalk& walk, char* out, size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    if (walk.binary)
        std::snprintf(out, size,
                      "%s is no text playlist: its %s %zu is 0, which no text holds, so none of "
                      "its lines is read",
                      fileName, walk.utf16 ? "UTF-16 character at byte" : "byte", walk.binaryByte);
    else if (walk.pastBound && walk.lines == 1)
        std::snprintf(out, size,
                      "%s passes the 4 MB a playlist may hold: only its first line is read",
                      fileName);
    else if (walk.pastBound)
        std::snprintf(out, size,
                      "%s passes the 4 MB a playlist may hold: only its first %d lines are read",
                      fileName, int(walk.lines));
}
