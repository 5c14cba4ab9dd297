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

constexpr uint16_t ByteOrderMark = 0xFEFF;

// Converts the zero-ended UTF-16 text into `out`. A byte-order mark is no
// character wherever it stands (a UTF-8 text written with one, a UTF-16 text
// whose mark was written twice, or texts joined with their marks): the code
// page has none for it and would show a "?" in its place.
void ConvertWide(uint16_t* wide, char* out) {
    uint16_t* kept = wide;
    for (const uint16_t* at = wide; *at != 0; ++at)
        if (*at != ByteOrderMark) *kept++ = *at;
    *kept = 0;
    const AnsiText converted = WideToAnsi(wide);
    std::memcpy(out, converted.text, sizeof converted.text);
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
    ConvertWide(wide, out);
}

constexpr uint16_t Replacement = '?';  // stands for a sequence that is not UTF-8

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Reads one UTF-8 character from [bytes, end) into `codePoint` and gives the
// bytes it took. A sequence that is not UTF-8 (a stray continuation byte, an
// overlong form, a surrogate, a value above U+10FFFF or a cut-off sequence)
// gives the replacement and takes its lead byte with the continuation bytes
// that were still valid, so the next character starts where the fault ends.
size_t NextUtf8(const uint8_t* bytes, const uint8_t* end, uint32_t* codePoint) {
    const uint8_t lead = bytes[0];
    *codePoint = Replacement;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length;
    uint32_t value;
    uint8_t low = 0x80;   // the range of the second byte that avoids overlong
    uint8_t high = 0xBF;  // forms, surrogates and values above U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (bytes + i >= end) return i;
        const uint8_t next = bytes[i];
        if (i == 1 ? next < low || next > high : !IsContinuation(next)) return i;
        value = value << 6 | (next & 0x3F);
    }
    *codePoint = value;
    return length;
}

// UTF-8 text of `size` bytes, converted like UTF-16 text: at most 511 UTF-16
// units, ending at the first NUL character.
void DecodeUtf8(const uint8_t* bytes, uint32_t size, char* out) {
    uint16_t wide[TextLimit + 1] = {};
    const uint8_t* end = bytes + size;
    int units = 0;
    while (bytes < end) {
        uint32_t codePoint;
        const size_t taken = NextUtf8(bytes, end, &codePoint);
        if (codePoint == 0) break;
        if (codePoint < 0x10000) {
            if (units + 1 > TextLimit) break;
            wide[units++] = uint16_t(codePoint);
        } else {
            // A pair is kept whole or not at all.
            if (units + 2 > TextLimit) break;
            codePoint -= 0x10000;
            wide[units++] = uint16_t(0xD800 | codePoint >> 10);
            wide[units++] = uint16_t(0xDC00 | (codePoint & 0x3FF));
        }
        bytes += taken;
    }
    ConvertWide(wide, out);
}

// Decodes the data of a text frame of `size` bytes (at least 1) into the
// 512-byte zero-filled `out`.
void DecodeTextFrame(const uint8_t* data, uint32_t size, char* out) {
    const uint8_t encoding = data[0];
    if (encoding == 0) {
        // ISO-8859-1 bytes are kept as they are.
        const uint32_t count = size - 1 < TextLimit ? size - 1 : TextLimit;
        std::memcpy(out, data + 1, count);
    } else if (encoding == 3) {
        // UTF-8 is converted like UTF-16: kept raw, its letters would show as
        // two or three wrong characters each.
        DecodeUtf8(data + 1, size - 1, out);
    } else if (encoding == 1) {
        if (size < 3) return;
        const bool littleEndian = data[1] == 0xFF && data[2] == 0xFE;
        const bool bigEndian = data[1] == 0xFE && data[2] == 0xFF;
        if (!littleEndian && !bigEndian) return;
        DecodeUtf16(data + 3, (size - 3) / 2, bigEndian, out);
    } else if (encoding == 2) {
        // Big-endian without a mark, says the encoding byte; yet some taggers
        // write a mark here all the same, little-endian ones too. A mark that
        // leads the text is honoured, or every letter would come out as the
        // wrong character.
        const bool littleEndian = size >= 3 && data[1] == 0xFF && data[2] == 0xFE;
        const bool marked = littleEndian || (size >= 3 && data[1] == 0xFE && data[2] == 0xFF);
        const uint32_t skip = marked ? 2 : 0;
        DecodeUtf16(data + 1 + skip, (size - 1 - skip) / 2, !littleEndian, out);
    }
}

// Undoes unsynchronisation in place: every FF 00 becomes FF again. Gives the
// length that is left.
size_t Resynchronise(uint8_t* bytes, size_t length) {
    uint8_t* const end = bytes + length;
    auto* found = static_cast<uint8_t*>(std::memchr(bytes, 0xFF, length));
    if (found == nullptr) return length;
    uint8_t* out = found;
    for (uint8_t* in = found; in < end; ++in) {
        *out++ = *in;
        if (*in == 0xFF && in + 1 < end && in[1] == 0x00) ++in;
    }
    return size_t(out - bytes);
}

// How the frames of a tag are laid out, by its major version.
struct FrameLayout {
    size_t idSize;                   // 3 in version 2, else 4
    size_t headerSize;               // 6 in version 2, else 10
    bool synchsafe;                  // sizes of version 4
    bool perFrameUnsynchronisation;  // version 4 undoes it frame by frame
};

FrameLayout LayoutOf(uint8_t version) {
    if (version == 2) return {3, 6, false, false};
    if (version == 4) return {4, 10, true, true};
    return {4, 10, false, false};  // version 3 and any other
}

// Tag header flags.
constexpr uint8_t TagUnsynchronised = 0x80;
constexpr uint8_t TagExtendedHeader = 0x40;  // versions 3 and 4
constexpr uint8_t TagCompressed = 0x40;      // version 2
// Version 3 frame format flags (also for versions past 4, laid out like 3).
constexpr uint16_t Frame3Compressed = 0x0080;
constexpr uint16_t Frame3Encrypted = 0x0040;
constexpr uint16_t Frame3Grouped = 0x0020;  // a group byte before the data
// Version 4 frame format flags.
constexpr uint16_t FrameGrouped = 0x0040;  // a group byte before the data
constexpr uint16_t FrameCompressed = 0x0008;
constexpr uint16_t FrameEncrypted = 0x0004;
constexpr uint16_t FrameUnsynchronised = 0x0002;
constexpr uint16_t FrameDataLength = 0x0001;  // four synchsafe bytes before the data

// Drops `count` bytes from the front of [data, data + size); false when there
// are not that many.
bool SkipFront(uint8_t*& data, size_t& size, size_t count) {
    if (size < count) return false;
    data += count;
    size -= count;
    return true;
}

char** FieldOf(TrackRecord& record, const uint8_t* id, size_t idSize) {
    if (idSize == 3) {
        if (std::memcmp(id, "TT2", 3) == 0) return &record.title;
        if (std::memcmp(id, "TP1", 3) == 0) return &record.artist;
        if (std::memcmp(id, "TAL", 3) == 0) return &record.album;
        return nullptr;
    }
    if (std::memcmp(id, "TIT2", 4) == 0) return &record.title;
    if (std::memcmp(id, "TPE1", 4) == 0) return &record.artist;
    if (std::memcmp(id, "TALB", 4) == 0) return &record.album;
    return nullptr;
}

// Decodes one text frame whose data is [data, data + size) and stores it in
// its field. The data may be rewritten in place when it is unsynchronised.
void StoreFrameText(TrackRecord& record, const uint8_t* id, size_t idSize, uint8_t* data,
                    size_t size, uint16_t flags, const FrameLayout& layout,
                    bool tagUnsynchronised) {
    // Compressed or encrypted text read as it stands would show as junk, so
    // such a frame leaves its field as it was.
    if (layout.perFrameUnsynchronisation) {
        if (flags & (FrameCompressed | FrameEncrypted)) return;
        // The additions come in the order of their flags: group, then length.
        if ((flags & FrameGrouped) && !SkipFront(data, size, 1)) return;
        if ((flags & FrameDataLength) && !SkipFront(data, size, 4)) return;
        // Each frame of a version 4 tag carries its own unsynchronisation; the
        // tag flag says every frame has it.
        if (tagUnsynchronised || (flags & FrameUnsynchronised)) size = Resynchronise(data, size);
    } else if (layout.idSize == 4) {
        if (flags & (Frame3Compressed | Frame3Encrypted)) return;
        if ((flags & Frame3Grouped) && !SkipFront(data, size, 1)) return;
    }
    if (size == 0) return;
    char text[TextLimit + 1] = {};
    DecodeTextFrame(data, uint32_t(size), text);
    if (text[0] == '\0') return;
    if (char** field = FieldOf(record, id, idSize)) StoreText(*field, text);
}

uint32_t FrameSize(const uint8_t* sizeBytes, const FrameLayout& layout) {
    if (layout.idSize == 3)
        return uint32_t(sizeBytes[0]) << 16 | uint32_t(sizeBytes[1]) << 8 | uint32_t(sizeBytes[2]);
    return layout.synchsafe ? Synchsafe(sizeBytes) : BigEndian32(sizeBytes);
}

bool IsFrameIdCharacter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool HasTopBitSet(const uint8_t* sizeBytes) {
    return ((sizeBytes[0] | sizeBytes[1] | sizeBytes[2] | sizeBytes[3]) & 0x80) != 0;
}

// Whether a frame header of a version 3 or 4 tag stands at `at`, with `room`
// bytes from there to the end of the body: four identifier characters and a
// size that is not 0 and fits. Text in capitals has the identifier's look,
// but its next four letters make no size that fits. In version 4 the
// synchsafe reading counts unless a top bit rules it out; it is never more
// than the plain one.
bool LooksLikeFrameHeader(const uint8_t* at, size_t room, bool version4) {
    if (room < 10 || !IsFrameIdCharacter(at[0]) || !IsFrameIdCharacter(at[1]) ||
        !IsFrameIdCharacter(at[2]) || !IsFrameIdCharacter(at[3]))
        return false;
    const bool plain = !version4 || HasTopBitSet(at + 4);
    const uint32_t size = plain ? BigEndian32(at + 4) : Synchsafe(at + 4);
    return size != 0 && size <= room - 10;
}

// Where the zero bytes that run to the end of the body begin: its length
// when the last byte is not zero.
size_t PaddingStart(const uint8_t* body, size_t length) {
    while (length > 0 && body[length - 1] == 0) --length;
    return length;
}

// Whether a version 4 frame may end at `position`: the tag's end, zero
// padding up to the tag's end, or the header of another frame. The padding
// is found once per tag, so no frame rescans it.
bool IsFrameBoundary(const uint8_t* body, size_t length, size_t paddingStart, size_t position) {
    if (position == length) return true;
    if (position > length) return false;
    if (position >= paddingStart) return true;
    return LooksLikeFrameHeader(body + position, length - position, true);
}

// Some tagging programs wrote version 4 frame sizes as plain numbers. A size
// byte with its top bit set is one of those: a synchsafe number never has
// it. Otherwise, when the synchsafe size leads nowhere a frame could end but
// the plain one does, the frame was written that way; else the synchsafe
// size holds.
uint32_t Version4FrameSize(const uint8_t* body, size_t length, size_t paddingStart,
                           size_t position) {
    const uint8_t* sizeBytes = body + position + 4;
    const uint32_t plain = BigEndian32(sizeBytes);
    if (HasTopBitSet(sizeBytes)) return plain;
    const uint32_t synchsafe = Synchsafe(sizeBytes);
    const size_t room = length - position - 10;
    if (plain == synchsafe || plain > room) return synchsafe;
    if (synchsafe <= room && IsFrameBoundary(body, length, paddingStart, position + 10 + synchsafe))
        return synchsafe;
    return IsFrameBoundary(body, length, paddingStart, position + 10 + plain) ? plain : synchsafe;
}

void WalkFrames(TrackRecord& record, uint8_t* body, size_t length, const FrameLayout& layout,
                bool tagUnsynchronised) {
    const size_t paddingStart = layout.synchsafe ? PaddingStart(body, length) : length;
    size_t position = 0;
    while (position < length) {
        const size_t remaining = length - position;
        if (remaining < layout.headerSize) break;
        uint8_t* frame = body + position;
        const uint32_t size = layout.synchsafe
                                  ? Version4FrameSize(body, length, paddingStart, position)
                                  : FrameSize(frame + layout.idSize, layout);
        if (size == 0) break;  // padding
        if (size > remaining - layout.headerSize) break;
        if (frame[0] == 'T') {
            const uint16_t flags =
                layout.idSize == 4 ? uint16_t(frame[8] << 8 | frame[9]) : uint16_t(0);
            StoreFrameText(record, frame, layout.idSize, frame + layout.headerSize, size, flags,
                           layout, tagUnsynchronised);
        }
        position += layout.headerSize + size_t(size);
    }
}

// The bytes of an extended header at the start of the body, counted by its
// size field; none when the header does not fit in the body.
bool ExtendedHeaderSize(const uint8_t* body, size_t length, uint8_t version, size_t* size) {
    if (length < 4) return false;
    if (version == 4) {
        // A synchsafe size that counts itself, at least the size, the byte
        // that counts the flag bytes and one flag byte.
        *size = Synchsafe(body);
        return *size >= 6 && *size <= length;
    }
    // A plain size that does not count its own four bytes.
    const uint32_t rest = BigEndian32(body);
    if (rest > length - 4) return false;
    *size = 4 + size_t(rest);
    return true;
}

// Walks a tag body of `length` bytes as the header's version and flags say.
void ReadTagBody(TrackRecord& record, uint8_t* body, size_t length, uint8_t version,
                 uint8_t flags) {
    const FrameLayout layout = LayoutOf(version);
    const bool unsynchronised = (flags & TagUnsynchronised) != 0;
    // Version 2 has no agreed compression; a compressed tag cannot be read.
    if (version == 2 && (flags & TagCompressed)) return;
    // Up to version 3 the whole body is unsynchronised at once, extended
    // header included.
    if (unsynchronised && !layout.perFrameUnsynchronisation) length = Resynchronise(body, length);
    // Some taggers set the extended-header flag and write no extended
    // header: when its size makes no sense and a frame stands where it would
    // be, the frames are walked from there.
    if (version != 2 && (flags & TagExtendedHeader)) {
        size_t skip = 0;
        if (ExtendedHeaderSize(body, length, version, &skip)) {
            body += skip;
            length -= skip;
        } else if (!LooksLikeFrameHeader(body, length, version == 4)) {
            return;
        }
    }
    WalkFrames(record, body, length, layout, unsynchronised);
}

constexpr size_t HeaderSize = 10;
constexpr size_t FirstReadSize = 4096;

// The readers make one or two large reads each, so the stream's own buffer
// would only add a copy (and its allocation).
std::FILE* OpenUnbuffered(const char* path) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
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
    std::FILE* file = OpenUnbuffered(record.path);
    if (file == nullptr) return;
    ReadId3v2TagsFrom(record, file);
    std::fclose(file);
}

void ReadId3v2TagsFrom(TrackRecord& record, std::FILE* file) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    // One read takes the header with the whole body of a usual tag; a larger
    // tag needs one more.
    uint8_t first[FirstReadSize];
    const size_t got = std::fread(first, 1, sizeof first, file);
    if (got < HeaderSize || std::memcmp(first, "ID3", 3) != 0) return;
    const uint8_t version = first[3];
    const uint8_t flags = first[5];
    const size_t tagSize = Synchsafe(first + 6);
    const size_t inFirst = got - HeaderSize;

    // The header may announce more than the file holds; only what is there is
    // allocated, read and walked. A short first read means the file ended.
    size_t wanted = tagSize;
    if (tagSize > inFirst) {
        const size_t left = got < sizeof first ? 0 : BytesLeft(file);
        wanted = inFirst + (tagSize - inFirst < left ? tagSize - inFirst : left);
    }
    auto* body = static_cast<uint8_t*>(LibraryAllocate(wanted));
    if (body != nullptr) {
        const size_t copied = wanted < inFirst ? wanted : inFirst;
        std::memcpy(body, first + HeaderSize, copied);
        const size_t length = copied + std::fread(body + copied, 1, wanted - copied, file);
        ReadTagBody(record, body, length, version, flags);
        std::free(body);
    }
}

void ReadId3v1Tags(TrackRecord& record) {
    std::FILE* file = OpenUnbuffered(record.path);
    if (file == nullptr) return;
    ReadId3v1TagsFrom(record, file);
    std::fclose(file);
}

void ReadId3v1TagsFrom(TrackRecord& record, std::FILE* file) {
    uint8_t tag[128];
    // Seeking to before the start fails: a file shorter than the tag has none.
    const bool read =
        std::fseek(file, -128, SEEK_END) == 0 && std::fread(tag, 1, sizeof tag, file) == sizeof tag;
    if (read && std::memcmp(tag, "TAG", 3) == 0) {
        ReadId3v1Field(record.album, tag + 63);
        ReadId3v1Field(record.artist, tag + 33);
        ReadId3v1Field(record.title, tag + 3);
    }
}

AnsiText WideToAnsi(const uint16_t* wide) {
    AnsiText result = {};
    PlatformWideToAnsi(wide, result.text, sizeof result.text);
    return result;
}
