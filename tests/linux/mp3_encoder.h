#pragma once

// Real MP3 files for the tests and benchmarks that measure lengths against a
// decoder: a few seconds of a changing tone encoded by LAME (through
// libsndfile, which drives it), in memory. LAME writes an Info frame (a Xing
// header for a variable bit rate) with its delay and padding in front of the
// audio.

#include <cstdint>
#include <string>

struct Mp3Encoding {
    int32_t sampleRate = 44100;  // below 32 kHz LAME writes MPEG-2, below 16 kHz MPEG-2.5
    int32_t channels = 2;
    bool variable = false;  // a variable bit rate, else a constant one
    int32_t milliseconds = 3000;
};

std::string EncodeMp3(const Mp3Encoding& encoding);

// The file without its first frame: for LAME's files, the audio without the
// Info or Xing frame, as an encoder that writes none gives it.
std::string WithoutFirstFrame(const std::string& mp3);
