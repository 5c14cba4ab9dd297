#include "library/id3_tags.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/platform.h"
#include "library/library_heap.h"
#include "library/track_record.h"

namespace {

constexpr int TextLimit = 511;  // bytes or UTF-16 units a decoded text keeps

uint32_t Synchsafe(const uint8_t* bytes) {
    return uint32_t(bytes[0] & 0x7F) << 21 | uint32_t(bytes[1] & 0x7F) << 14 |
           uint32_t(bytes[2] & 0x7F) << 7 | uint32_t(bytes[3] & 0x7F);
}

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// Replaces a field's text with a heap copy of `text`; when the heap refuses
// the copy, the field keeps what it had.
void StoreText(char*& field, const char* text) {
    char* copy = LibraryCopyText(text);
    if (copy == nullptr) return;
    std::free(field);
    field = copy;
}

// `count` UTF-16 units from `bytes` in the given byte order, converted.
void DecodeUtf16(const uint8_t* bytes, uint32_t count, bool bigEndian, char* out) {
    uint16_t wide[TextLimit + 1] = {};
    if (count > TextLimit) count = TextLimit;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t first = bytes[2 * i];
        const uint8_t second = bytes[2 * i + 1];
        wide[i] = bigEndian ? uint16_t(first << 8 | second) : uint16_t(second << 8 | first);
    }
    const AnsiText converted = WideToAnsi(wide);
    std::memcpy(out, converted.text, sizeof converted.text);
}

// Decodes the data of a text frame of `size` bytes (at least 1) into the
// 512-byte zero-filled `out`.
void DecodeTextFrame(const uint8_t* data, uint32_t size, char* out) {
    const uint8_t encoding = data[0];
    if (encoding == 0 || encoding == 3) {
        // ISO-8859-1 and UTF-8 bytes are both kept as they are.
        const uint32_t count = size - 1 < TextLimit ? size - 1 : TextLimit;
        std::memcpy(out, data + 1, count);
    } else if (encoding == 1) {
        if (size < 3) return;
        const bool littleEndian = data[1] == 0xFF && data[2] == 0xFE;
        const bool bigEndian = data[1] == 0xFE && data[2] == 0xFF;
        if (!littleEndian && !bigEndian) return;
        DecodeUtf16(data + 3, (size - 3) / 2, bigEndian, out);
    } else if (encoding == 2) {
        DecodeUtf16(data + 1, (size - 1) / 2, true, out);
    }
}

void StoreFrameText(TrackRecord& record, const uint8_t* frame, uint32_t size) {
    char text[TextLimit + 1] = {};
    DecodeTextFrame(frame + 10, size, text);
    if (text[0] == '\0') return;
    if (std::memcmp(frame, "TIT2", 4) == 0)
        StoreText(record.title, text);
    else if (std::memcmp(frame, "TPE1", 4) == 0)
        StoreText(record.artist, text);
    else if (std::memcmp(frame, "TALB", 4) == 0)
        StoreText(record.album, text);
}

void WalkFrames(TrackRecord& record, const uint8_t* body, size_t length, uint8_t version) {
    size_t position = 0;
    while (position < length) {
        const size_t remaining = length - position;
        if (remaining < 10) break;
        const uint8_t* frame = body + position;
        const uint32_t size = version == 4 ? Synchsafe(frame + 4) : BigEndian32(frame + 4);
        if (size == 0) break;  // padding
        if (size > remaining - 10) break;
        if (frame[0] == 'T') StoreFrameText(record, frame, size);
        position += 10 + size_t(size);
    }
}

// Bytes from the current position to the end of the file; 0 when unknown.
size_t BytesLeft(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return 0;
    return size_t(end - here);
}

void ReadId3v1Field(char*& field, const uint8_t* bytes) {
    if (field != nullptr && field[0] != '\0') return;
    char text[31] = {};
    std::memcpy(text, bytes, 30);
    for (int i = 29; i >= 0 && (text[i] == ' ' || text[i] == '\0'); --i) text[i] = '\0';
    StoreText(field, text);
}

}  // namespace

void ReadId3v2Tags(TrackRecord& record) {
    std::FILE* file = PlatformOpenFile(record.path, "rb");
    if (file == nullptr) return;
    uint8_t header[10];
    if (std::fread(header, 1, sizeof header, file) != sizeof header ||
        std::memcmp(header, "ID3", 3) != 0) {
        std::fclose(file);
        return;
    }
    const uint8_t version = header[3];
    const uint32_t tagSize = Synchsafe(header + 6);

    // The header may announce more than the file holds; only what is there is
    // allocated, read and walked.
    const size_t left = BytesLeft(file);
    const size_t wanted = tagSize < left ? tagSize : left;
    auto* body = static_cast<uint8_t*>(LibraryAllocate(wanted));
    if (body != nullptr) {
        const size_t got = std::fread(body, 1, wanted, file);
        WalkFrames(record, body, got, version);
        std::free(body);
    }
    std::fclose(file);
}

void ReadId3v1Tags(TrackRecord& record) {
    std::FILE* file = PlatformOpenFile(record.path, "rb");
    if (file == nullptr) return;
    uint8_t tag[128];
    const bool read = BytesLeft(file) >= sizeof tag && std::fseek(file, -128, SEEK_END) == 0 &&
                      std::fread(tag, 1, sizeof tag, file) == sizeof tag;
    if (read && std::memcmp(tag, "TAG", 3) == 0) {
        ReadId3v1Field(record.album, tag + 63);
        ReadId3v1Field(record.artist, tag + 33);
        ReadId3v1Field(record.title, tag + 3);
    }
    std::fclose(file);
}

AnsiText WideToAnsi(const uint16_t* wide) {
    AnsiText result = {};
    PlatformWideToAnsi(wide, result.text, sizeof result.text);
    return result;
}
