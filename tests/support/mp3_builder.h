#pragma once

// Builds MPEG layer III frames for tests: headers of any version, bit rate,
// sample rate and channel mode, with zero bytes for audio, and the first
// frames that encoders write in front of the audio (Xing, Info, VBRI).
// Nothing here decodes; the bytes are right where a frame reader looks.

#include <cstdint>
#include <string>

namespace mp3 {

enum class Version { Mpeg1, Mpeg2, Mpeg25 };

struct Stream {
    Version version = Version::Mpeg1;
    int32_t sampleRate = 44100;  // one of the version's three
    int32_t kbps = 128;          // one of the version's bit rates; 0 writes free format
    bool mono = false;
};

inline constexpr int32_t Mpeg1Samples = 1152;  // per frame
inline constexpr int32_t Mpeg2Samples = 576;   // MPEG-2 and 2.5

// The four header bytes of a frame of `stream`.
std::string Header(const Stream& stream, bool padded = false);
// A whole frame: the header, then zero bytes up to the frame's size.
std::string Frame(const Stream& stream, bool padded = false);
// `count` frames, padded where an encoder pads them: the padding byte keeps
// the bytes per second at the bit rate where a frame's size is not whole.
std::string Frames(const Stream& stream, int count);

// The frame's size in bytes, the padding byte left out.
uint32_t FrameSize(const Stream& stream);

// A first frame holding a Xing header (`name` "Xing" or "Info") with the
// frame count, and where `delay` is not negative a LAME extension with the
// encoder's delay and padding.
std::string XingFrame(const Stream& stream, const char* name, uint32_t frames, int delay = -1,
                      int padding = 0);
// A first frame holding a VBRI header with the frame count.
std::string VbriFrame(const Stream& stream, uint32_t frames);

// The smallest file a frame reader takes for a track of exactly `lengthMs`
// (44.1 kHz, stereo): an Info frame whose frame count, delay and padding
// give that many samples, and the one frame that confirms it. The frames it
// announces are not there; nothing but the reader looks at them.
std::string TrackOfLength(int32_t lengthMs);
// A track of whatever length `size` bytes give: two frames of the smallest
// size that confirm each other, then `fill` bytes up to `size` (at least two
// frames' worth).
std::string TrackOfSize(size_t size, char fill = '\0');

}  // namespace mp3
