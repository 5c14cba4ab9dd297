#include "library/track_cache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/library_heap.h"
#include "library/name_list.h"
#include "library/track_file_name.h"

namespace {

struct StationEntries {
    CacheBytes bytes;
    bool complete = false;  // one entry per listed file, from this session's scan
    // Where the last entry found ended: a folder lists its files in the same
    // order each time, so the next file is looked for there first.
    size_t cursor = 0;
    // Read from the file at this start, not yet scanned again: the entries
    // whose files may have changed unseen since are not trusted.
    bool fromFile = false;
};

struct TrackCacheState {
    StationEntries stations[MaxFolderStations];
    CacheBytes scan;  // the entries of the station being scanned
    int32_t scanEntries = 0;
    bool scanning = false;
    bool changed = false;  // the file no longer holds what the stations hold
    // Entries of files written at this time or later are unsettled: see
    // UnsettledSeconds.
    uint64_t unsettledFrom = 0;
    TrackCacheCounts counts;
};

// A file written within this many seconds before the cache was, or after it,
// may have changed again within the disk's time resolution (2 s on FAT
// drives) after the scan read it, keeping its size: its entry is not trusted,
// and the file is read again.
constexpr uint64_t UnsettledSeconds = 2;

TrackCacheState State;

bool CacheOn() { return Settings.TRACK_CACHE != 0; }

bool ValidStation(int32_t station) {
    return station >= 0 && station < Player.folderCount && station < MaxFolderStations;
}

bool SameName(const CachedText& text, const char* name) {
    return std::strlen(name) == text.length && std::memcmp(text.bytes, name, text.length) == 0;
}

// Finds the entry of `name` from `from` to `to` of the station's entries.
bool FindBetween(StationEntries& entries, size_t from, size_t to, const char* name,
                 CachedTrack* track, size_t* end) {
    size_t at = from;
    while (at < to) {
        if (!ReadCachedTrack(entries.bytes.bytes, entries.bytes.length, &at, track)) return false;
        if (SameName(track->name, name)) {
            *end = at;
            return true;
        }
    }
    return false;
}

// The name a station's entries are kept under: its folder's or playlist's
// name in mp3_stations as the plug-in reaches it, which no two stations share.
const char* StationKey(const FolderStation& station) {
    if (station.path == nullptr) return nullptr;
    const char* name = std::strrchr(station.path, '\\');
    return name != nullptr ? name + 1 : station.path;
}

void TakeStation(const char* name, size_t nameLength, const uint8_t* entries, size_t entriesLength,
                 int32_t, void*) {
    for (int32_t s = 0; ValidStation(s); ++s) {
        const char* key = StationKey(Player.stations[s]);
        if (key == nullptr || std::strlen(key) != nameLength ||
            std::memcmp(key, name, nameLength) != 0)
            continue;
        StationEntries& slot = State.stations[s];
        if (slot.bytes.length == 0) {
            AppendCacheBytes(slot.bytes, entries, entriesLength);
            slot.fromFile = true;
        }
        return;
    }
}

// The whole file, read into one block; none when it is not there, too big
// or cannot be read whole.
uint8_t* ReadWholeFile(const char* path, size_t* length, bool* missing) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    *missing = file == nullptr;
    if (file == nullptr) return nullptr;
    uint8_t* bytes = nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size > 0 && size_t(size) <= TrackCacheMaxBytes && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes = static_cast<uint8_t*>(LibraryAllocate(size_t(size)));
        if (bytes != nullptr && std::fread(bytes, 1, size_t(size), file) != size_t(size)) {
            std::free(bytes);
            bytes = nullptr;
        }
    }
    std::fclose(file);
    *length = size_t(size);
    return bytes;
}

}  // namespace

const TrackCacheCounts& TrackCacheStartCounts() { return State.counts; }

void NoteStartScanTime(uint32_t ms) { State.counts.scanMs = ms; }

void LoadTrackCache() {
    ResetTrackCache();
    if (!CacheOn()) return;
    // The file is bound to the game folder it was written for: a folder
    // copied elsewhere starts afresh rather than trust names of another disk.
    char folder[PlatformMaxPath + 1] = {};
    std::strncpy(folder, GamePath(""), sizeof folder - 1);
    if (folder[0] == '\0') return;
    char path[PlatformMaxPath + 64] = {};
    std::snprintf(path, sizeof path, "%s%s", folder, TrackCacheRelativePath);

    PlatformFileStamp written = {};
    if (PlatformGetFileStamp(path, &written)) {
        const uint64_t window = UnsettledSeconds * PlatformFileTimeUnitsPerSecond();
        State.unsettledFrom = written.writeTime > window ? written.writeTime - window : 0;
    }
    size_t length = 0;
    bool missing = false;
    uint8_t* bytes = ReadWholeFile(path, &length, &missing);
    State.counts.load = missing ? TrackCacheLoad::Missing : TrackCacheLoad::Refused;
    if (bytes != nullptr && ReadTrackCache(bytes, length, folder, TakeStation, nullptr))
        State.counts.load = TrackCacheLoad::Read;
    std::free(bytes);
    // A station the heap could not take in part is scanned in full.
    for (StationEntries& entries : State.stations)
        if (entries.bytes.failed) FreeCacheBytes(entries.bytes);
    // Whatever the file held, the next save writes what the scan finds.
    State.changed = State.counts.load != TrackCacheLoad::Read;
}

void SaveTrackCache() {
    if (!CacheOn() || !State.changed) return;
    char folder[PlatformMaxPath + 1] = {};
    std::strncpy(folder, GamePath(""), sizeof folder - 1);
    if (folder[0] == '\0') return;

    const char* names[MaxFolderStations] = {};
    CacheBytes blocks[MaxFolderStations] = {};
    int32_t count = 0;
    for (int32_t s = 0; ValidStation(s); ++s) {
        const char* key = StationKey(Player.stations[s]);
        if (key == nullptr) continue;
        names[count] = key;
        blocks[count++] = State.stations[s].bytes;
    }
    CacheBytes file;
    if (ComposeTrackCache(folder, names, blocks, count, file)) {
        char path[PlatformMaxPath + 64] = {};
        char fresh[PlatformMaxPath + 64] = {};
        std::snprintf(path, sizeof path, "%s%s", folder, TrackCacheRelativePath);
        std::snprintf(fresh, sizeof fresh, "%s%s.new", folder, TrackCacheRelativePath);
        // A full disk or a crash before the move leaves the old file whole.
        std::FILE* out = PlatformOpenFile(fresh, "wb");
        bool written = false;
        if (out != nullptr) {
            written = std::fwrite(file.bytes, 1, file.length, out) == file.length;
            written = std::fclose(out) == 0 && written;
        }
        if (written && PlatformReplaceFile(fresh, path))
            State.changed = false;
        else if (out != nullptr)
            PlatformDeleteFile(fresh);
    }
    FreeCacheBytes(file);
}

void ResetTrackCache() {
    for (StationEntries& entries : State.stations) FreeCacheBytes(entries.bytes);
    FreeCacheBytes(State.scan);
    State = TrackCacheState{};
}

void BeginStationCache(int32_t station) {
    FreeCacheBytes(State.scan);
    State.scanEntries = 0;
    State.scanning = ValidStation(station);
    if (State.scanning) State.stations[station].cursor = 0;
}

bool FindCachedTrack(int32_t station, const char* name, uint64_t size, uint64_t writeTime,
                     CachedTrack* track) {
    if (!State.scanning || !ValidStation(station)) return false;
    StationEntries& entries = State.stations[station];
    size_t end = 0;
    const bool found =
        FindBetween(entries, entries.cursor, entries.bytes.length, name, track, &end) ||
        FindBetween(entries, 0, entries.cursor, name, track, &end);
    if (!found) return false;
    entries.cursor = end;
    if (entries.fromFile && writeTime >= State.unsettledFrom) {
        // Written again, the file takes a later time, and what this scan
        // reads of the file is settled by then.
        State.changed = true;
        return false;
    }
    return track->size == size && track->writeTime == writeTime;
}

void KeepCachedTrack(const CachedTrack& track) {
    if (track.opened) ++State.counts.tracksFromCache;
    if (State.scanning && AppendCacheBytes(State.scan, track.entry, track.entryLength))
        ++State.scanEntries;
}

void NoteScannedTrack(const char* name, uint64_t size, uint64_t writeTime, bool opened,
                      int32_t lengthMs, const char* title, const char* artist, const char* album) {
    ++State.counts.filesScanned;
    if (!State.scanning) return;
    if (AppendCachedTrack(State.scan, name, size, writeTime, opened, lengthMs, title, artist,
                          album))
        ++State.scanEntries;
}

void NotePassedOverTrack(const char* name, uint64_t size, uint64_t writeTime) {
    if (!State.scanning) return;
    if (AppendCachedTrack(State.scan, name, size, writeTime, false, 0, nullptr, nullptr, nullptr,
                          true))
        ++State.scanEntries;
}

void FinishStationCache(int32_t station, int32_t listedCount) {
    if (!State.scanning) return;
    State.scanning = false;
    if (!ValidStation(station)) {
        FreeCacheBytes(State.scan);
        return;
    }
    StationEntries& entries = State.stations[station];
    // An incomplete block would pass for a station without those files; the
    // station is then kept with none, and its files are opened next time.
    entries.complete = !State.scan.failed && State.scanEntries == listedCount;
    if (State.scan.failed) FreeCacheBytes(State.scan);
    const bool same = State.scan.length == entries.bytes.length &&
                      (State.scan.length == 0 ||
                       std::memcmp(State.scan.bytes, entries.bytes.bytes, State.scan.length) == 0);
    State.changed = State.changed || !same;
    FreeCacheBytes(entries.bytes);
    entries.bytes = State.scan;
    entries.cursor = 0;
    entries.fromFile = false;
    State.scan = CacheBytes{};
}

void AbandonStationCache() {
    State.scanning = false;
    FreeCacheBytes(State.scan);
    State.scanEntries = 0;
}

bool StationCacheMatches(int32_t station, const NameList& names) {
    if (!ValidStation(station) || Player.stations[station].path == nullptr) return false;
    const StationEntries& entries = State.stations[station];
    size_t at = 0;
    for (int32_t i = 0; i < names.count; ++i) {
        const EntryName& file = names.names[i];
        CachedTrack track;
        if (at >= entries.bytes.length ||
            !ReadCachedTrack(entries.bytes.bytes, entries.bytes.length, &at, &track) ||
            !SameName(track.name, TrackCacheName(Player.stations[station].path, file)) ||
            track.size != file.size || track.writeTime != file.writeTime)
            return false;
    }
    return at == entries.bytes.length;
}

bool StationEntriesComplete(int32_t station) {
    return ValidStation(station) && State.stations[station].complete;
}

bool NextStationEntry(int32_t station, size_t* offset, CachedTrack* track) {
    if (!StationEntriesComplete(station)) return false;
    const CacheBytes& bytes = State.stations[station].bytes;
    return *offset < bytes.length && ReadCachedTrack(bytes.bytes, bytes.length, offset, track);
}
