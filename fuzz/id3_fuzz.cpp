// libFuzzer target for the two tag readers: each input is written to a file
// and read by both, as the scan reads a track.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/id3_tags.h"
#include "library/track_record.h"

namespace {

// In memory-backed /dev/shm where there is one: the file is rewritten per input.
const std::string& InputPath() {
    static const std::string path =
        std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/jukelo-id3-fuzz-" +
        std::to_string(::getpid()) + ".mp3";
    return path;
}

// The input file goes when the fuzzer ends.
struct InputRemover {
    ~InputRemover() { std::remove(InputPath().c_str()); }
} inputRemover;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TrackRecord record = {};
    snprintf(record.path, sizeof record.path, "%s", InputPath().c_str());
    ReadId3v2Tags(record);
    ReadId3v1Tags(record);
    std::free(record.title);
    std::free(record.artist);
    std::free(record.album);
    return 0;
}
