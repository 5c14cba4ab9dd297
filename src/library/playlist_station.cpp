#include "library/playlist_station.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/host_game.h"
#include "core/player_state.h"
#include "library/library_heap.h"
#include "library/library_worker.h"
#include "library/track_cache.h"
#include "library/track_list_release.h"
#include "library/track_record.h"
#include "library/track_scan.h"

namespace {

// The code page's form of a UTF-8 name, "?" for each letter it lacks.
void Utf8NameToCodePage(const char* utf8, char* out, int outSize) {
    uint16_t wide[PlatformMaxPath] = {};
    size_t units = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(utf8);
    while (*at != 0 && units + 2 < PlatformMaxPath) {
        uint32_t point = *at;
        int more = point >= 0xF0 ? 3 : point >= 0xE0 ? 2 : point >= 0xC0 ? 1 : 0;
        if (point >= 0x80 && point < 0xC0) more = -1;  // a stray continuation byte
        point &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0xFF;
        ++at;
        for (int k = 0; k < more; ++k) {
            if ((*at & 0xC0) != 0x80) {
                more = -1;
                break;
            }
            point = point << 6 | (*at++ & 0x3F);
        }
        if (more < 0) {
            wide[units++] = '?';
        } else if (point >= 0x10000) {
            point -= 0x10000;
            wide[units++] = uint16_t(0xD800 + (point >> 10));
            wide[units++] = uint16_t(0xDC00 + (point & 0x3FF));
        } else {
            wide[units++] = uint16_t(point);
        }
    }
    wide[units] = 0;
    PlatformWideToAnsi(wide, out, outSize);
}

// The UTF-8 form of a code-page path; false when it does not fit `size`.
bool CodePageToUtf8(const char* ansi, char* out, size_t size) {
    uint16_t wide[PlaylistMaxPathBytes];
    if (!PlatformAnsiToWide(ansi, wide, int(PlaylistMaxPathBytes))) return false;
    size_t length = 0;
    for (size_t i = 0; wide[i] != 0; ++i) {
        uint32_t point = wide[i];
        if (point >= 0xD800 && point <= 0xDBFF && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            point = 0x10000 + ((point - 0xD800) << 10) + (wide[++i] - 0xDC00);
        const size_t count = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
        if (length + count >= size) return false;
        if (count == 1) {
            out[length++] = char(point);
            continue;
        }
        // The lead byte carries the count in its high bits, each further byte six bits.
        const uint8_t lead = count == 2 ? 0xC0 : count == 3 ? 0xE0 : 0xF0;
        out[length++] = char(lead | point >> (6 * (count - 1)));
        for (size_t k = count - 1; k > 0; --k)
            out[length++] = char(0x80 | (point >> (6 * (k - 1)) & 0x3F));
    }
    out[length] = '\0';
    return true;
}

// A name cut to the buffer: shown only, never opened.
void CopyCut(const char* text, char* out, size_t size) {
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The folder part of a playlist's path, without its last separator.
void FolderOf(const char* path, char* out, size_t size) {
    std::snprintf(out, size, "%s", path);
    char* cut = std::strrchr(out, '\\');
    if (cut != nullptr) *cut = '\0';
}

// The playlist's bytes, up to the size bound and one byte past it, which
// tells the walk that the file goes on, in one heap block; none when the
// file cannot be read or the heap refuses.
char* ReadPlaylistBytes(const char* path, size_t* size) {
    constexpr size_t Limit = PlaylistMaxBytes + 1;
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return nullptr;
    size_t capacity = 64 * 1024;
    char* bytes = static_cast<char*>(LibraryAllocate(capacity));
    *size = 0;
    while (bytes != nullptr) {
        *size += std::fread(bytes + *size, 1, capacity - *size, file);
        if (*size < capacity || capacity == Limit) break;
        capacity = capacity * 2 > Limit ? Limit : capacity * 2;
        char* grown = static_cast<char*>(LibraryReallocate(bytes, capacity));
        if (grown == nullptr) std::free(bytes);
        bytes = grown;
    }
    std::fclose(file);
    return bytes;
}

struct VisitContext {
    PlaylistFileVisitor visit;
    void* context;
};

void ResolveEntry(void* context, const PlaylistEntry& entry) {
    const auto& outer = *static_cast<VisitContext*>(context);
    char hostPath[PlatformMaxPath] = {};
    char shownName[PlatformMaxPath] = {};
    PlaylistFile file{&entry, HostPathForm::Missing, hostPath, shownName};
    if (entry.kind == PlaylistEntryKind::Track) {
        file.form = PlatformHostPathOf(entry.path, entry.utf8, hostPath, sizeof hostPath);
        const char* name = std::strrchr(entry.path, '\\');
        name = name != nullptr ? name + 1 : entry.path;
        if (entry.utf8)
            Utf8NameToCodePage(name, shownName, sizeof shownName);
        else
            CopyCut(name, shownName, sizeof shownName);
    }
    outer.visit(outer.context, file);
}

struct ScanContext {
    FolderStation* station;
    int32_t index;
    TrackRecord* last;
    int32_t filesNoted;  // entries that name a file, each noted in the cache
    bool stopped;        // the worker was asked to stop: the rest is passed by
};

// An entry's file is looked at once, by its directory entry; it is opened
// only when the track cache does not know it with that size and time.
void AddTrack(void* context, const PlaylistFile& file) {
    if (file.form != HostPathForm::Whole && file.form != HostPathForm::Short) return;
    auto& scan = *static_cast<ScanContext*>(context);
    if (!scan.stopped) scan.stopped = LibraryStopAsked();
    if (scan.stopped) return;
    PlatformFileStamp stamp{};
    if (!PlatformGetFileStamp(file.hostPath, &stamp)) return;  // gone, or a folder
    ++scan.filesNoted;
    TrackRecord* record = RecallOrScanTrack(scan.index, file.hostPath, file.hostPath,
                                            file.shownName, stamp.size, stamp.writeTime);
    NoteLibraryFileRead();
    if (record == nullptr) return;
    FolderStation& station = *scan.station;
    if (station.firstTrack == nullptr) station.firstTrack = record;
    ++station.trackCount;
    if (scan.last != nullptr) {
        record->prev = scan.last;
        scan.last->next = record;
    }
    scan.last = record;
}

}  // namespace

bool VisitPlaylistFile(const FolderStation& station, PlaylistFileVisitor visit, void* context,
                       PlaylistWalk* walk) {
    const char* path = station.path;
    const PlaylistText text = station.playlistUtf8 ? PlaylistText::Utf8 : PlaylistText::CodePage;
    size_t size = 0;
    char* bytes = ReadPlaylistBytes(path, &size);
    if (bytes == nullptr) return false;
    char folder[PlaylistMaxPathBytes];
    FolderOf(path, folder, sizeof folder);
    // The station's path is in the code page; a UTF-8 entry joins its UTF-8
    // form, never its code-page bytes ("Größe" in the code page is no UTF-8,
    // and names no folder once the whole path is read as UTF-8). A station's
    // path fits PlatformMaxPath, and its UTF-8 form fits this buffer.
    char utf8Folder[PlaylistMaxPathBytes];
    if (!CodePageToUtf8(folder, utf8Folder, sizeof utf8Folder)) {
        std::free(bytes);
        return false;
    }
    VisitContext outer{visit, context};
    const PlaylistWalk counts =
        WalkPlaylist(bytes, size, PlaylistFolder{folder, utf8Folder}, text, ResolveEntry, &outer);
    std::free(bytes);
    if (walk != nullptr) *walk = counts;
    return true;
}

bool PlaylistChanged(const FolderStation& station) {
    PlatformFileStamp stamp{};
    if (!PlatformGetFileStamp(station.path, &stamp)) stamp = PlatformFileStamp{};
    return stamp.size != station.playlistSize || stamp.writeTime != station.playlistWriteTime;
}

bool ScanPlaylistStation(int32_t index, FolderStation& station) {
    PlatformFileStamp stamp{};
    if (!PlatformGetFileStamp(station.path, &stamp)) stamp = PlatformFileStamp{};
    station.playlistSize = stamp.size;
    station.playlistWriteTime = stamp.writeTime;
    BeginStationCache(index);
    ScanContext scan{&station, index, nullptr, 0, false};
    station.playlistWalk = PlaylistWalk{};
    VisitPlaylistFile(station, AddTrack, &scan, &station.playlistWalk);
    if (scan.stopped) {
        AbandonStationCache();
        ReleaseTrackList(station);
        return false;
    }
    FinishStationCache(index, scan.filesNoted);
    return true;
}

void PlaylistFileName(const FolderStation& station, char* out, size_t size) {
    std::snprintf(out, size, "%s%s", station.name != nullptr ? station.name : "",
                  station.playlistUtf8 ? ".m3u8" : ".m3u");
}
