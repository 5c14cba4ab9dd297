#include "library/mp3_frames.h"

#include <climits>
#include <cstring>

#include "core/platform.h"

// A layer III frame starts with a four-byte header:
//   sync       11 bits, all set
//   version     2 bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
//   layer       2 bits: 1 layer III
//   protection  1 bit
//   bit rate    4 bits: an index into the version's table; 0 free format, 15 invalid
//   rate        2 bits: an index into the version's sample rates; 3 invalid
//   padding     1 bit: one byte more in this frame
//   private     1 bit
//   mode        2 bits: 3 mono, anything else two channels
//   (extension, copyright, original, emphasis: 6 bits the length does not need)
// The frame is samples / 8 * bit rate / sample rate bytes long, header
// included, plus the padding byte. An encoder's Xing or Info header (or a
// VBRI header) fills the first frame's audio data with the stream's frame
// count; that frame decodes to nothing.

namespace {

constexpr size_t HeaderSize = 4;
// The largest layer III frame (320 kbit/s at 32 kHz, padded) is 1441 bytes:
// a block holds any frame and the next one's header.
constexpr size_t BlockSize = 4096;
// The first frames compared for one bit rate before the length is taken from
// the byte count.
constexpr int ConstantRateFrames = 6;
constexpr size_t Id3v2HeaderSize = 10;
constexpr size_t Id3v2FooterSize = 10;
constexpr size_t Id3v1Size = 128;
constexpr size_t ApeFooterSize = 32;
// Where the VBRI header stands: after the header and 32 bytes.
constexpr size_t VbriOffset = HeaderSize + 32;
constexpr size_t VbriSize = 18;
// The LAME extension after a Xing header: the encoder's name in 9 bytes,
// then 12 bytes of other facts, then the encoder delay and the padding at the
// end, 12 bits each.
constexpr size_t LameDelayOffset = 21;
constexpr size_t LameSize = 24;
// Sync, version, layer and sample rate: what every frame of one stream shares.
constexpr uint32_t StreamFields = 0xFFFE0C00;

struct FrameHeader {
    uint32_t word = 0;  // the four bytes, big-endian
    bool mpeg1 = false;
    int32_t bitRate = 0;  // bits per second
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t samples = 0;  // per channel
    uint32_t size = 0;    // bytes, header included
};

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 |
           uint32_t(bytes[0]);
}

// False for anything but a layer III header of a known bit rate; free
// format (index 0) gives no frame size, so it is refused like a broken one.
bool ParseHeader(const uint8_t* bytes, FrameHeader& frame) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
    const int version = (bytes[1] >> 3) & 3;
    const int layer = (bytes[1] >> 1) & 3;
    const int bitRateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    static constexpr int16_t Mpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                             112, 128, 160, 192, 224, 256, 320};
    static constexpr int16_t Mpeg2Rates[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                             64, 80, 96, 112, 128, 144, 160};
    static constexpr int32_t SampleRates[] = {44100, 48000, 32000};
    frame.word = BigEndian32(bytes);
    frame.mpeg1 = version == 3;
    frame.bitRate =
        int32_t(frame.mpeg1 ? Mpeg1Rates[bitRateIndex] : Mpeg2Rates[bitRateIndex]) * 1000;
    // MPEG-2 halves the rates of MPEG-1, MPEG-2.5 quarters them.
    frame.sampleRate = SampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    frame.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    frame.samples = frame.mpeg1 ? 1152 : 576;
    frame.size = uint32_t(frame.samples / 8 * frame.bitRate / frame.sampleRate) +
                 uint32_t((bytes[2] >> 1) & 1);
    return true;
}

bool SameStream(const FrameHeader& a, const FrameHeader& b) {
    return (a.word & StreamFields) == (b.word & StreamFields);
}

// The file's bytes, looked at a few at a time: a look reads the block that
// starts there unless the block held already covers it. A file in memory is
// looked at in place.
struct FileBytes {
    std::FILE* file = nullptr;
    const uint8_t* memory = nullptr;
    uint64_t size = 0;  // made smaller where the file ends before it
    bool failed = false;
    uint64_t blockStart = 0;
    size_t blockHeld = 0;
    uint8_t block[BlockSize];
};

// `count` bytes at `at`, or null where the file holds fewer or a read failed
// (then `failed` says so).
const uint8_t* Look(FileBytes& in, uint64_t at, size_t count) {
    if (count > BlockSize || at > in.size || count > in.size - at) return nullptr;
    if (in.memory != nullptr) return in.memory + at;
    if (at >= in.blockStart && at - in.blockStart <= in.blockHeld &&
        count <= in.blockHeld - size_t(at - in.blockStart))
        return in.block + (at - in.blockStart);
    if (in.failed) return nullptr;
    // fseek takes a long: past its range (2 GB where long has 32 bits) the
    // file cannot be read here.
    if (at > uint64_t(LONG_MAX) || std::fseek(in.file, long(at), SEEK_SET) != 0) {
        in.failed = true;
        return nullptr;
    }
    const uint64_t left = in.size - at;
    const size_t wanted = left < BlockSize ? size_t(left) : BlockSize;
    const size_t got = std::fread(in.block, 1, wanted, in.file);
    in.blockStart = at;
    in.blockHeld = got;
    if (got < wanted) {
        if (std::ferror(in.file)) {
            in.failed = true;
            in.blockHeld = 0;
            return nullptr;
        }
        in.size = at + got;  // the file is shorter than the listing said
    }
    return count <= got ? in.block : nullptr;
}

// Where the audio may start: after an ID3v2 tag (its size synchsafe, a
// footer flag adding ten bytes). A header that is no valid tag's is taken as
// junk for the frame search to pass over.
uint64_t AfterId3v2Tag(FileBytes& in) {
    const uint8_t* header = Look(in, 0, Id3v2HeaderSize);
    if (header == nullptr || std::memcmp(header, "ID3", 3) != 0 || header[3] == 0xFF ||
        header[4] == 0xFF)
        return 0;
    uint32_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (header[i] & 0x80) return 0;
        size = size << 7 | header[i];
    }
    const bool footer = (header[5] & 0x10) != 0;
    return Id3v2HeaderSize + uint64_t(size) + (footer ? Id3v2FooterSize : 0);
}

// The first frame at or after `from`, within the search window, whose header
// is confirmed by the header of the next frame, where its size says, of the
// same stream. With `stream`, only a frame of that stream.
bool FindFrame(FileBytes& in, uint64_t from, const FrameHeader* stream, uint64_t& at,
               FrameHeader& frame) {
    for (uint64_t position = from; position - from < Mp3SyncWindow; ++position) {
        const uint8_t* bytes = Look(in, position, HeaderSize);
        if (bytes == nullptr) return false;
        if (bytes[0] != 0xFF || !ParseHeader(bytes, frame)) continue;
        if (stream != nullptr && !SameStream(frame, *stream)) continue;
        const uint8_t* after = Look(in, position + frame.size, HeaderSize);
        if (after == nullptr) {
            if (in.failed) return false;
            continue;
        }
        FrameHeader next;
        if (ParseHeader(after, next) && SameStream(frame, next)) {
            at = position;
            return true;
        }
    }
    return false;
}

// What a Xing, Info or VBRI header in the first frame says.
struct LengthHeader {
    bool present = false;  // the frame is such a header and holds no audio
    uint32_t frames = 0;   // audio frames after it; 0 when not given
    uint32_t delay = 0;    // samples the encoder put before the audio
    uint32_t padding = 0;  // and after it
};

LengthHeader ReadLengthHeader(FileBytes& in, uint64_t at, const FrameHeader& frame) {
    LengthHeader found;
    const uint8_t* bytes = Look(in, at, frame.size);
    if (bytes == nullptr) return found;
    // The Xing header follows the side information, whose size depends on
    // the version and on the channels.
    const size_t sideInfo =
        frame.mpeg1 ? (frame.channels == 1 ? 17 : 32) : (frame.channels == 1 ? 9 : 17);
    const size_t xing = HeaderSize + sideInfo;
    if (xing + 8 <= frame.size &&
        (std::memcmp(bytes + xing, "Xing", 4) == 0 || std::memcmp(bytes + xing, "Info", 4) == 0)) {
        found.present = true;
        const uint32_t flags = BigEndian32(bytes + xing + 4);
        size_t field = xing + 8;
        // Frames, bytes, a table of 100 seek points, a quality: each there
        // when its flag is set.
        if (flags & 1) {
            if (field + 4 > frame.size) return found;
            found.frames = BigEndian32(bytes + field);
            field += 4;
        }
        field += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
        // An extension starts with the encoder's name where the byte after
        // the fields is not zero; the decoder takes its delay and padding
        // whatever the name.
        if (field + LameSize <= frame.size && bytes[field] != 0) {
            const uint8_t* delays = bytes + field + LameDelayOffset;
            found.delay = uint32_t(delays[0]) << 4 | delays[1] >> 4;
            found.padding = uint32_t(delays[1] & 0x0F) << 8 | delays[2];
        }
        return found;
    }
    if (VbriOffset + VbriSize <= frame.size && std::memcmp(bytes + VbriOffset, "VBRI", 4) == 0) {
        found.present = true;
        // Version, delay and quality (2 bytes each), then bytes and frames.
        found.frames = BigEndian32(bytes + VbriOffset + 14);
    }
    return found;
}

// Where the audio ends: before an ID3v1 tag in the last 128 bytes and an APE
// tag before it (or at the very end).
uint64_t AudioEnd(FileBytes& in, uint64_t audioStart) {
    // The look at the last bytes is also where a file shorter than its listed
    // size shows it: then the look is made again at the real end.
    bool id3v1 = false;
    for (uint64_t listed = 0; listed != in.size && !in.failed;) {
        listed = in.size;
        const uint8_t* tag =
            listed - audioStart >= Id3v1Size ? Look(in, listed - Id3v1Size, 3) : nullptr;
        id3v1 = tag != nullptr && std::memcmp(tag, "TAG", 3) == 0;
    }
    uint64_t end = in.size - (id3v1 ? Id3v1Size : 0);
    if (end - audioStart >= ApeFooterSize) {
        const uint8_t* footer = Look(in, end - ApeFooterSize, ApeFooterSize);
        if (footer != nullptr && std::memcmp(footer, "APETAGEX", 8) == 0) {
            // The size counts the items and the footer; a header is 32 more.
            const uint64_t size = uint64_t(LittleEndian32(footer + 12)) +
                                  ((footer[23] & 0x80) != 0 ? ApeFooterSize : 0);
            if (size <= end - audioStart) end -= size;
        }
    }
    return end;
}

// Samples per channel from `at` on: the first frames alone where they share
// one bit rate (the rest by the byte count), else every frame header. Where
// the frames break off, the next frame of the stream is searched for as at
// the start; the walk ends where none follows.
int64_t CountSamples(FileBytes& in, uint64_t at, FrameHeader frame) {
    const FrameHeader first = frame;
    int64_t samples = 0;
    int walked = 0;
    bool oneRate = true;
    for (;;) {
        const uint64_t next = at + frame.size;
        // A frame cut off by the end of the file does not decode.
        if (next > in.size) return samples;
        samples += frame.samples;
        ++walked;
        oneRate = oneRate && frame.bitRate == first.bitRate;
        if (oneRate && walked == ConstantRateFrames) {
            const uint64_t end = AudioEnd(in, at);
            if (end <= next) return samples;
            // The bytes after these frames over the bytes per second, in samples.
            return samples +
                   int64_t((end - next) * 8 * uint64_t(first.sampleRate) / uint64_t(first.bitRate));
        }
        const uint8_t* bytes = Look(in, next, HeaderSize);
        if (bytes != nullptr && ParseHeader(bytes, frame) && SameStream(frame, first)) {
            at = next;
        } else if (!FindFrame(in, next, &first, at, frame)) {
            return samples;
        }
    }
}

Mp3Facts Read(FileBytes& in) {
    Mp3Facts facts;
    const uint8_t* start = Look(in, 0, 4);
    // A RIFF file is a wave whatever its data holds, MPEG audio included:
    // no .mp3 track, and a search through its samples finds only chance
    // headers.
    if (start != nullptr && std::memcmp(start, "RIFF", 4) == 0) return facts;
    uint64_t at = 0;
    FrameHeader frame;
    if (!FindFrame(in, AfterId3v2Tag(in), nullptr, at, frame)) {
        if (in.failed) facts.verdict = Mp3Verdict::Unreadable;
        return facts;
    }
    const LengthHeader header = ReadLengthHeader(in, at, frame);
    int64_t samples = 0;
    if (header.frames > 0) {
        samples = int64_t(header.frames) * frame.samples;
        // The decoder leaves out what the encoder added before and after the
        // audio, where the header says how much: the length is the audio's.
        if (int64_t(header.delay) + header.padding < samples)
            samples -= int64_t(header.delay) + header.padding;
    } else {
        uint64_t audio = at;
        if (header.present) {
            audio = at + frame.size;
            const uint8_t* bytes = Look(in, audio, HeaderSize);
            // FindFrame saw this header when it confirmed the first.
            if (bytes == nullptr || !ParseHeader(bytes, frame)) {
                if (in.failed) facts.verdict = Mp3Verdict::Unreadable;
                return facts;
            }
        }
        samples = CountSamples(in, audio, frame);
    }
    if (in.failed) {
        facts.verdict = Mp3Verdict::Unreadable;
        return facts;
    }
    facts.verdict = Mp3Verdict::Track;
    facts.samples = samples;
    facts.sampleRate = frame.sampleRate;
    facts.channels = frame.channels;
    const int64_t ms = samples * 1000 / frame.sampleRate;
    facts.lengthMs = ms > INT32_MAX ? INT32_MAX : int32_t(ms);
    return facts;
}

}  // namespace

Mp3Facts ReadMp3Facts(std::FILE* file, uint64_t fileSize) {
    if (file == nullptr) return {Mp3Verdict::Unreadable};
    FileBytes in;
    in.file = file;
    in.size = fileSize;
    return Read(in);
}

Mp3Facts ReadMp3Bytes(const uint8_t* bytes, size_t size) {
    FileBytes in;
    in.memory = bytes;
    in.size = bytes == nullptr ? 0 : size;
    return Read(in);
}

Mp3Facts ReadMp3File(const char* path) {
    std::FILE* file = PlatformOpenFile(path, "rb");
    if (file == nullptr) return {Mp3Verdict::Unreadable};
    // The reader reads whole blocks of its own: the stream's buffer would
    // only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    const Mp3Facts facts =
        size < 0 ? Mp3Facts{Mp3Verdict::Unreadable} : ReadMp3Facts(file, uint64_t(size));
    std::fclose(file);
    return facts;
}
