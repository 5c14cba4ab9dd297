#pragma once

// What a track's MPEG audio frames tell without decoding them: whether the
// file is MPEG layer III audio at all, and its length, sample rate and
// channels. Read from the frame headers alone: an ID3v2 tag at the start is
// skipped, junk before the first frame is searched through, and a header
// counts only when the next frame's header stands where it says. The length
// comes from a Xing, Info or VBRI header where the first frame is one; else
// from the byte count where the first frames share one bit rate; else from
// walking every frame header of the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A file whose first bytes hold no confirmed frame within this many bytes
// after its ID3v2 tag is no MPEG audio: decoders give up after as much junk.
inline constexpr uint32_t Mp3SyncWindow = 64 * 1024;

// NotMp3 is what the file holds and stays true until the file changes;
// Unreadable is what happened this time (the file could not be opened or a
// read failed) and may not happen the next.
enum class Mp3Verdict : uint8_t { Track, NotMp3, Unreadable };

struct Mp3Facts {
    Mp3Verdict verdict = Mp3Verdict::NotMp3;
    // The rest only for a Track.
    int64_t samples = 0;  // per channel, as the decoder gives them
    int32_t lengthMs = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
};

// From a file opened for reading in binary mode, positioned anywhere, of
// `fileSize` bytes (as the folder listing gives it). Leaves the position
// anywhere.
Mp3Facts ReadMp3Facts(std::FILE* file, uint64_t fileSize);
// From a whole file in memory.
Mp3Facts ReadMp3Bytes(const uint8_t* bytes, size_t size);
// From the file at one of the plug-in's own paths.
Mp3Facts ReadMp3File(const char* path);
