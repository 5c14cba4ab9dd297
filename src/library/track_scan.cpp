#include "library/track_scan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/id3_tags.h"
#include "library/library_heap.h"
#include "library/library_worker.h"
#include "library/mp3_frames.h"
#include "library/playlist_station.h"
#include "library/saved_track.h"
#include "library/track_cache.h"
#include "library/track_index.h"
#include "library/track_list_release.h"
#include "library/track_record.h"

namespace {

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// Whether `folder`\`name` fits a record's path, and then that path in `out`.
bool JoinTrackPath(char (&out)[sizeof(TrackRecord::path)], const char* folder, const char* name) {
    const int written = std::snprintf(out, sizeof out, "%s\\%s", folder, name);
    return written >= 0 && size_t(written) < sizeof out;
}

}  // namespace

TrackRecord* ScanTrackFile(const char* path, const char* name, bool* refused) {
    *refused = false;
    std::FILE* file = PlatformOpenFile(path, "rb");
    // A file that cannot be read at all (another program holds it, say) may
    // be fine the next time: only one that was read and found to hold no
    // MPEG audio counts as no track.
    if (file == nullptr) return nullptr;
    // Every reader below reads whole blocks of its own: the stream's buffer
    // would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    const Mp3Facts facts =
        size < 0 ? Mp3Facts{Mp3Verdict::Unreadable} : ReadMp3Facts(file, uint64_t(size));
    if (facts.verdict != Mp3Verdict::Track) {
        *refused = facts.verdict == Mp3Verdict::NotMp3;
        std::fclose(file);
        return nullptr;
    }
    auto* record = static_cast<TrackRecord*>(LibraryAllocateZeroed(sizeof(TrackRecord)));
    if (record == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    std::snprintf(record->path, sizeof record->path, "%s", path);
    // The frames' estimate; the sound library's own length replaces it once
    // the track plays.
    record->lengthMs = facts.lengthMs;
    ReadId3v2TagsFrom(*record, file);
    if (IsEmpty(record->title) || IsEmpty(record->artist) || IsEmpty(record->album))
        ReadId3v1TagsFrom(*record, file);
    std::fclose(file);
    if (IsEmpty(record->title)) {
        // Keeping an empty title would break the rule that every listed track
        // has one, so a file whose name the heap cannot copy is left out.
        char* title = LibraryCopyText(name);
        if (title == nullptr) {
            FreeTrackRecords(record);
            return nullptr;
        }
        std::free(record->title);
        record->title = title;
    }
    return record;
}

namespace {

char* CopyCachedText(const CachedText& text, bool* failed) {
    if (text.bytes == nullptr) return nullptr;
    char* copy = LibraryCopyText(text.bytes, text.length);
    if (copy == nullptr) *failed = true;
    return copy;
}

// The record of a file as the cache keeps it, without touching the file.
// None when the heap refuses.
TrackRecord* MakeCachedTrack(const char* path, const CachedTrack& cached) {
    auto* record = static_cast<TrackRecord*>(LibraryAllocateZeroed(sizeof(TrackRecord)));
    if (record == nullptr) return nullptr;
    std::snprintf(record->path, sizeof record->path, "%s", path);
    record->lengthMs = cached.lengthMs;
    bool failed = false;
    record->title = CopyCachedText(cached.title, &failed);
    record->artist = CopyCachedText(cached.artist, &failed);
    record->album = CopyCachedText(cached.album, &failed);
    if (failed) {
        FreeTrackRecords(record);
        return nullptr;
    }
    return record;
}

}  // namespace

TrackRecord* RecallOrScanTrack(int32_t station, const char* path, const char* cacheName,
                               const char* shownName, uint64_t size, uint64_t writeTime) {
    CachedTrack cached;
    if (FindCachedTrack(station, cacheName, size, writeTime, &cached)) {
        if (!cached.opened) {
            KeepCachedTrack(cached);
            return nullptr;
        }
        TrackRecord* record = MakeCachedTrack(path, cached);
        // A record the heap refused is left out of the cache too: the next
        // scan opens the file again rather than believe it gone.
        if (record != nullptr) KeepCachedTrack(cached);
        return record;
    }
    bool refused = false;
    TrackRecord* record = ScanTrackFile(path, shownName, &refused);
    if (record != nullptr || refused)
        NoteScannedTrack(cacheName, size, writeTime, record != nullptr,
                         record ? record->lengthMs : 0, record ? record->title : nullptr,
                         record ? record->artist : nullptr, record ? record->album : nullptr);
    return record;
}

namespace {

// The record of one listed file, opened by `hostName`; without a title tag
// the track is titled with the name as the player reads it. None for a file
// that is not a track.
TrackRecord* TrackOfFile(int32_t index, const char* folder, const EntryName& file,
                         const char* hostName) {
    char path[sizeof(TrackRecord::path)];
    if (!JoinTrackPath(path, folder, hostName)) return nullptr;
    return RecallOrScanTrack(index, path, hostName, file.text, file.size, file.writeTime);
}

}  // namespace

bool ScanStationInto(int32_t index, FolderStation& station) {
    if (index < 0 || index >= Player.folderCount || index >= MaxFolderStations) return true;
    if (station.path == nullptr) return true;

    // Without a way to open and close streams no track could play; the
    // station stays empty.
    const StreamApi& api = Player.streamApi;
    if (api.AIL_open_stream == nullptr || api.AIL_close_stream == nullptr) return true;

    if (station.playlist) {
        const bool whole = ScanPlaylistStation(index, station);
        SyncTrackIndex(station);
        return whole;
    }

    NameList names = ListFilesWithExtension(station.path, ".mp3");
    BeginStationCache(index);
    TrackRecord* last = nullptr;
    bool whole = true;
    for (int32_t i = 0; i < names.count; ++i) {
        if (LibraryStopAsked()) {
            whole = false;
            break;
        }
        const EntryName& file = names.names[i];
        // A file no 8-bit path of a record's length reaches is skipped.
        const char* hostName = TrackFileName(station.path, file);
        if (hostName == nullptr) {
            NotePassedOverTrack(file.text, file.size, file.writeTime);
            continue;
        }
        TrackRecord* record = TrackOfFile(index, station.path, file, hostName);
        NoteLibraryFileRead();
        if (record == nullptr) continue;
        if (station.firstTrack == nullptr) station.firstTrack = record;
        ++station.trackCount;
        if (last != nullptr) {
            record->prev = last;
            last->next = record;
        }
        last = record;
    }
    FreeNameList(names);
    if (!whole) {
        AbandonStationCache();
        ReleaseTrackList(station);
        return false;
    }
    FinishStationCache(index, names.count);
    SyncTrackIndex(station);
    return true;
}

void ScanStation(int32_t index) {
    if (index < 0 || index >= Player.folderCount || index >= MaxFolderStations) return;
    FolderStation& station = Player.stations[index];
    // A scan of a station that already has a list replaces the list, so the
    // station never holds a file twice. Whether its saved track still applies
    // is the rebuild's decision.
    ReleaseTrackList(station);
    ScanStationInto(index, station);
}

NameList ListFilesWithExtension(const char* folder, const char* extension) {
    char* wildcard = JoinPath("\\*", extension);
    char* pattern = wildcard ? JoinPath(folder, wildcard) : nullptr;
    std::free(wildcard);
    if (pattern == nullptr) return NameList{};
    NameList list = ListEntries(pattern, false);
    std::free(pattern);
    return list;
}

// The host frees its list when it is done with it and may build it again
// later in the same session. The stations are the player's: they keep their
// names and paths (and their saved tracks), so that the next build finds
// and scans them again; only the records go.
void ReleaseFolderStations() {
    // The current station's live track is in the host's index, which is
    // cleared below.
    if (FolderStation* current = CurrentFolderStation())
        current->savedTrackIndex = HostUserTrackIndex();
    // The host's list variables name records freed below; the host walks its
    // list through them at any later moment, so they must name nothing.
    HostUserTrackList() = nullptr;
    HostUserTrackCount() = 0;
    HostUserTrackIndex() = 0;
    for (int32_t i = 0; i < Player.folderCount && i < MaxFolderStations; ++i) {
        FolderStation& station = Player.stations[i];
        NoteSavedTrack(station);
        ReleaseTrackList(station);
    }
}

void FreeFolderStationSlots() {
    ReleaseFolderStations();
    for (FolderStation& station : Player.stations) {
        std::free(station.name);
        std::free(station.path);
        station.name = nullptr;
        station.path = nullptr;
    }
}
