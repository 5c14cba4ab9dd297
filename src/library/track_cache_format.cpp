/*
 * Turns track entries and whole cache files into bytes and back. Entries are appended one after
 * another to a growing block, and the same bytes are later copied unchanged into the file, so
 * AppendCachedTrack and ReadCachedTrack must agree on every field and its order. ComposeTrackCache
 * frames the blocks with a header and a closing check value. ReadTrackCache tests that value and
 * the header, then walks the stations twice, first to check and then to hand over. Texts that are
 * read point into the source bytes, which must outlive them.
 */
#include "library/track_cache_format.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "library/library_heap.h"

namespace {

constexpr char Magic[4] = {'J', 'K', 'T', 'C'};
// One above TrackCacheMaxText, so no text that passes the length checks can be mistaken for none.
constexpr uint16_t NoText = 0xFFFF;

// Built at compile time: each byte value is taken through eight shift steps of the reflected
// CRC-32 polynomial. For n = 128, seven plain shifts give 1 and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

template <typename Value>
bool AppendNumber(CacheBytes& block, Value value) {
    uint8_t bytes[sizeof(Value)];
    // Shifting rather than copying memory fixes the byte order on any machine: uint16_t 0x0102 is
    // stored as 02 01.
    for (size_t i = 0; i < sizeof(Value); ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    return AppendCacheBytes(block, bytes, sizeof bytes);
}

// The length is cut to 16 bits here, so callers check it against their bound first.
bool AppendText(CacheBytes& block, const char* text, size_t length) {
    return AppendNumber(block, uint16_t(length)) && AppendCacheBytes(block, text, length);
}

bool AppendOptionalText(CacheBytes& block, const char* text) {
    if (text == nullptr) return AppendNumber(block, NoText);
    return AppendText(block, text, std::strlen(text));
}

// Reads from a range without ever passing its end.
struct Reader {
    const uint8_t* bytes;
    size_t length;
    size_t at;

    template <typename Value>
    bool Number(Value* value) {
        // Relies on `at` never exceeding `length`; otherwise the unsigned subtraction would wrap
        // and let the read through.
        if (length - at < sizeof(Value)) return false;
        uint64_t read = 0;
        for (size_t i = 0; i < sizeof(Value); ++i) read |= uint64_t(bytes[at + i]) << (8 * i);
        at += sizeof(Value);
        *value = Value(read);
        return true;
    }

    // A text without NUL bytes (it becomes a C string); none when allowed.
    bool Text(CachedText* text, bool optional) {
        uint16_t size = 0;
        if (!Number(&size)) return false;
        if (size == NoText) {
            *text = CachedText{};
            // A required text, such as a name, makes the whole read fail when it is marked as
            // none.
            return optional;
        }
        if (length - at < size) return false;
        const char* start = reinterpret_cast<const char*>(bytes + at);
        if (std::memchr(start, '\0', size) != nullptr) return false;
        *text = CachedText{start, size};
        at += size;
        return true;
    }

    bool Name(CachedText* text) {
        return Text(text, false) && text->length > 0 && text->length <= TrackCacheMaxName;
    }
};

bool TextFits(const char* text) {
    return text == nullptr || std::strlen(text) <= TrackCacheMaxText;
}

// One pass over the stations of a file whose header has been read; with a
// sink only once a pass without one has succeeded.
bool ReadStations(Reader& reader, CachedStationSink sink, void* context) {
    uint32_t stationCount = 0;
    if (!reader.Number(&stationCount)) return false;
    for (uint32_t s = 0; s < stationCount; ++s) {
        CachedText name;
        uint32_t entryCount = 0;
        if (!reader.Name(&name) || !reader.Number(&entryCount)) return false;
        const size_t start = reader.at;
        // A huge false count does no harm: the loop ends at the first entry that does not fit in
        // the remaining bytes.
        for (uint32_t e = 0; e < entryCount; ++e) {
            CachedTrack track;
            if (!ReadCachedTrack(reader.bytes, reader.length, &reader.at, &track)) return false;
        }
        if (sink != nullptr)
            sink(name.bytes, name.length, reader.bytes + start, reader.at - start,
                 int32_t(entryCount), context);
    }
    // Bytes left over after the last station also refuse the file.
    return reader.at == reader.length;
}

}  // namespace

bool AppendCacheBytes(CacheBytes& block, const void* bytes, size_t length) {
    // One refused growth blocks all later appends, even small ones that would fit, so a block
    // cannot go on past a gap.
    if (block.failed) return false;
    if (block.capacity - block.length < length) {
        // Doubles until the bytes fit: with 4000 of 4096 used and 5000 to add, 8192 leaves only
        // 4192, so the capacity becomes 16384.
        size_t capacity = block.capacity == 0 ? 4096 : block.capacity;
        while (capacity - block.length < length) capacity *= 2;
        void* grown = LibraryReallocate(block.bytes, capacity);
        if (grown == nullptr) {
            block.failed = true;
            return false;
        }
        block.bytes = static_cast<uint8_t*>(grown);
        block.capacity = capacity;
    }
    // An empty station has a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0) std::memcpy(block.bytes + block.length, bytes, length);
    block.length += length;
    return true;
}

void FreeCacheBytes(CacheBytes& block) {
    std::free(block.bytes);
    block = CacheBytes{};
}

bool AppendCachedTrack(CacheBytes& block, const char* name, uint64_t size, uint64_t writeTime,
                       bool opened, int32_t lengthMs, const char* title, const char* artist,
                       const char* album, bool pathTooLong) {
    const size_t nameLength = std::strlen(name);
    // The lengths are checked before the first append, so an entry refused for them leaves the
    // block untouched and not marked failed.
    if (nameLength == 0 || nameLength > TrackCacheMaxName) return false;
    if (!TextFits(title) || !TextFits(artist) || !TextFits(album)) return false;
    const size_t before = block.length;
    // A path that is too long takes precedence over `opened` in the flags byte. An entry named
    // "a.mp3" without texts takes 2 + 5 + 8 + 8 + 1 + 4 + 3 * 2 = 34 bytes.
    const bool appended = AppendText(block, name, nameLength) && AppendNumber(block, size) &&
                          AppendNumber(block, writeTime) && AppendNumber(block, uint8_t(pathTooLong ? 2 : opened ? 1 : 0)) &&
                          AppendNumber(block, uint32_t(lengthMs)) &&
                          AppendOptionalText(block, title) && AppendOptionalText(block, artist) &&
                          AppendOptionalText(block, album);
    if (!appended && !block.failed) block.length = before;
    return appended;
}

bool ReadCachedTrack(const uint8_t* bytes, size_t length, size_t* offset, CachedTrack* track) {
    if (*offset > length) return false;
    // Works on its own position, so `*offset` stays put on failure, though `track` may be partly
    // filled by then.
    Reader reader{bytes, length, *offset};
    uint8_t flags = 0;
    uint32_t lengthMs = 0;
    if (!reader.Name(&track->name) || !reader.Number(&track->size) ||
        !reader.Number(&track->writeTime) || !reader.Number(&flags) || !reader.Number(&lengthMs) ||
        !reader.Text(&track->title, true) || !reader.Text(&track->artist, true) ||
        !reader.Text(&track->album, true))
        return false;
    if (flags > 2) return false;
    track->opened = flags == 1;
    track->pathTooLong = flags == 2;
    track->lengthMs = int32_t(lengthMs);
    // Keeps the raw range so that an unchanged entry can be copied into another block without
    // encoding it again.
    track->entry = bytes + *offset;
    track->entryLength = reader.at - *offset;
    *offset = reader.at;
    return true;
}

// `out` must start empty, since the check value covers it from its first byte. On failure it may
// hold part of a file, and the caller frees it either way.
bool ComposeTrackCache(const char* gameFolder, const char* const* stationNames,
                       const CacheBytes* stations, int32_t stationCount, CacheBytes& out) {
    const size_t folderLength = std::strlen(gameFolder);
    if (folderLength > TrackCacheMaxText) return false;
    bool composed =
        AppendCacheBytes(out, Magic, sizeof Magic) && AppendNumber(out, TrackCacheVersion) &&
        AppendText(out, gameFolder, folderLength) && AppendNumber(out, uint32_t(stationCount));
    for (int32_t s = 0; composed && s < stationCount; ++s) {
        uint32_t entries = 0;
        // Blocks carry no entry count, so it is found by walking them; a malformed block stops the
        // whole file from being composed.
        for (size_t at = 0; at < stations[s].length; ++entries) {
            CachedTrack track;
            if (!ReadCachedTrack(stations[s].bytes, stations[s].length, &at, &track)) return false;
        }
        const size_t nameLength = std::strlen(stationNames[s]);
        composed = nameLength > 0 && nameLength <= TrackCacheMaxName &&
                   AppendText(out, stationNames[s], nameLength) && AppendNumber(out, entries) &&
                   AppendCacheBytes(out, stations[s].bytes, stations[s].length);
    }
    if (!composed) return false;
    // The check value is computed before its own four bytes are appended. The size is tested last,
    // with those bytes included, against the same bound the reader applies.
    return AppendNumber(out, TrackCacheCrc(out.bytes, out.length)) &&
           out.length <= TrackCacheMaxBytes;
}

bool ReadTrackCache(const uint8_t* bytes, size_t length, const char* gameFolder,
                    CachedStationSink station, void* context) {
    // The smallest possible file is 18 bytes: magic, version, an empty folder text, station count
    // and check value. This also keeps `length - 4` from wrapping.
    if (bytes == nullptr || length < sizeof Magic + 4 + 2 + 4 + 4 || length > TrackCacheMaxBytes)
        return false;
    const size_t body = length - 4;
    Reader check{bytes, length, body};
    uint32_t crc = 0;
    if (!check.Number(&crc) || crc != TrackCacheCrc(bytes, body)) return false;
    if (std::memcmp(bytes, Magic, sizeof Magic) != 0) return false;

    // Ends at `body`, so no station or entry can run into the check value.
    Reader reader{bytes, body, sizeof Magic};
    uint32_t version = 0;
    CachedText folder;
    if (!reader.Number(&version) || version != TrackCacheVersion) return false;
    if (!reader.Text(&folder, false)) return false;
    if (folder.length != std::strlen(gameFolder) ||
        std::memcmp(folder.bytes, gameFolder, folder.length) != 0)
        return false;
    // The first pass has no sink, so a fault in the last station is found before the first one is
    // handed over.
    const size_t stationsAt = reader.at;
    if (!ReadStations(reader, nullptr, nullptr)) return false;
    reader.at = stationsAt;
    return station == nullptr || ReadStations(reader, station, context);
}

uint32_t TrackCacheCrc(const uint8_t* bytes, size_t length) {
    // Starts from all ones and inverts at the end, as CRC-32 does; zero bytes of input give 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
