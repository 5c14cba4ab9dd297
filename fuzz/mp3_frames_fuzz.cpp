// libFuzzer target for the MP3 frame reader: each input is read in memory and
// as an open file, and the two readings must give the same facts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "library/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Mp3Facts inMemory = ReadMp3Bytes(data, size);
    // fmemopen refuses an empty buffer.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    const Mp3Facts fromFile = ReadMp3Facts(file, size);
    std::fclose(file);
    if (inMemory.verdict != fromFile.verdict || inMemory.samples != fromFile.samples ||
        inMemory.lengthMs != fromFile.lengthMs || inMemory.sampleRate != fromFile.sampleRate ||
        inMemory.channels != fromFile.channels)
        std::abort();
    // What a track gives must make sense to the scan and the sound library.
    if (inMemory.verdict == Mp3Verdict::Track &&
        (inMemory.samples < 0 || inMemory.lengthMs < 0 || inMemory.sampleRate < 8000 ||
         inMemory.sampleRate > 48000 || (inMemory.channels != 1 && inMemory.channels != 2)))
        std::abort();
    return 0;
}
