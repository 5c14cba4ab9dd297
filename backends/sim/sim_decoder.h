#pragma once

// The simulated sound library's decoder seam. The library itself is portable
// and knows only its catalog of in-memory test streams; a decoder for real
// files is registered where one is linked in (on Linux, the libsndfile decoder
// of backends/sim/media registers itself when the program starts). Without a
// decoder, only catalog streams can be opened.

#include <cstdint>

struct SimDecoderFile;  // one open file, owned by the decoder

struct SimDecodedFormat {
    int32_t sampleRate;  // frames per second
    int32_t channels;
    int64_t frames;  // length of the whole file in frames
};

struct SimDecoder {
    // Opens the file at `path`, a path of this machine (the caller has joined
    // relative paths to the game folder; the decoder resolves the rest, such
    // as backslashes and letter case). Answers none when the file cannot be
    // decoded; otherwise fills `format`.
    SimDecoderFile* (*open)(const char* path, SimDecodedFormat* format);
    // Decodes up to `frames` frames starting at frame `offset` into `out` as
    // interleaved float samples (frames * channels values, -1 to 1). Answers
    // the number of frames written: fewer at the end of the file, 0 past it
    // or on a decoding error. Reads may come in any order.
    int64_t (*read)(SimDecoderFile* file, int64_t offset, float* out, int64_t frames);
    void (*close)(SimDecoderFile* file);
};

// Registers the decoder for real files; none removes it. Returns the one
// registered before, so a test can put it back.
const SimDecoder* SimSetDecoder(const SimDecoder* decoder);
const SimDecoder* SimActiveDecoder();
