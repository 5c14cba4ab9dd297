#pragma once

// The track cache's file, in memory: what the scan learned of each track
// file, so that the next start takes an unchanged file from it instead of
// opening it. All numbers little-endian:
//
//   "JKTC", version (u32), the game folder it was written for (text),
//   station count (u32), then per station: its folder's or playlist's name
//   in mp3_stations (text), entry count (u32) and its entries (a playlist's
//   entries named by their whole paths); last, a CRC-32 of every byte before it (u32).
//   An entry: file name (text), size (u64), last write time (u64), flags (u8:
//   1 the sound library opened it, 0 it would not, 2 its path is too long to
//   be tried), length in ms (i32), then title, artist and album (texts that
//   may be none).
//   A text: its length (u16) and its bytes, no NUL; length 0xFFFF is none.
//
// The reader trusts nothing: a file of another version, for another game
// folder, over the size bound, with a wrong check value or with any length
// that runs past its bytes is refused whole.

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t TrackCacheVersion = 1;
inline constexpr size_t TrackCacheMaxBytes = 32u * 1024 * 1024;
// Texts longer than this are not kept (the track is scanned at each start).
inline constexpr size_t TrackCacheMaxText = 0xFFFE;
// File and station names fit a record's path.
inline constexpr size_t TrackCacheMaxName = 259;

// One entry, its texts pointing into the bytes it was read from (not
// NUL-terminated: each has its length). A none text has a null pointer.
struct CachedText {
    const char* bytes = nullptr;
    uint16_t length = 0;
};
struct CachedTrack {
    CachedText name;
    uint64_t size = 0;
    uint64_t writeTime = 0;
    bool opened = false;
    bool pathTooLong = false;
    int32_t lengthMs = 0;
    CachedText title;
    CachedText artist;
    CachedText album;
    // The entry's own bytes, all of the above as they were read.
    const uint8_t* entry = nullptr;
    size_t entryLength = 0;
};

// A growing block of bytes on the library's heap.
struct CacheBytes {
    uint8_t* bytes = nullptr;
    size_t length = 0;
    size_t capacity = 0;
    bool failed = false;  // the heap refused to grow it once: the block is incomplete
};
bool AppendCacheBytes(CacheBytes& block, const void* bytes, size_t length);
void FreeCacheBytes(CacheBytes& block);

// Appends one entry, with texts given as NUL-terminated strings (null for
// none). False when a text is too long for the format or the heap refuses;
// the block is then as it was.
bool AppendCachedTrack(CacheBytes& block, const char* name, uint64_t size, uint64_t writeTime,
                       bool opened, int32_t lengthMs, const char* title, const char* artist,
                       const char* album, bool pathTooLong = false);

// Reads the entry at `*offset` of a block of entries and moves the offset
// past it. False when the entry runs past the block or holds a NUL or a name
// of the wrong length: the caller refuses the block.
bool ReadCachedTrack(const uint8_t* bytes, size_t length, size_t* offset, CachedTrack* track);

// The whole file. `stations` are the blocks of entries of `stationCount`
// stations named by `stationNames`. False when the heap refuses.
bool ComposeTrackCache(const char* gameFolder, const char* const* stationNames,
                       const CacheBytes* stations, int32_t stationCount, CacheBytes& out);

// Checks a whole file and hands each station's name and block of entries to
// `station` (the block is checked entry by entry first). False, with nothing
// handed over, when anything in it is off.
using CachedStationSink = void (*)(const char* name, size_t nameLength, const uint8_t* entries,
                                   size_t entriesLength, int32_t entryCount, void* context);
bool ReadTrackCache(const uint8_t* bytes, size_t length, const char* gameFolder,
                    CachedStationSink station, void* context);

uint32_t TrackCacheCrc(const uint8_t* bytes, size_t length);
