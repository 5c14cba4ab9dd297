// The simulated sound library's decoder for real files, registered at program
// start. MPEG audio (a file that begins with an ID3v2 tag or an MPEG frame) is
// decoded by libmpg123 itself, told to stay quiet: libsndfile's own MPEG
// support drives libmpg123 without that flag, and libmpg123 then writes notes
// about damaged frames to the terminal. Everything else (WAV and the other
// formats libsndfile knows) goes to libsndfile, which never writes there.

#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/posix/posix_open.h"
#include "backends/posix/posix_paths.h"
#include "backends/sim/sim_decoder.h"

struct SimDecoderFile {
    SNDFILE* sound;  // libsndfile with its descriptor, or
    int descriptor;
    mpg123_handle* mpeg;  // libmpg123
    int32_t channels;
};

namespace {

bool LooksLikeMpeg(const std::string& path) {
    std::FILE* file = PosixOpenRegularFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char head[3] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

SimDecoderFile* NewFile(int32_t channels) {
    auto* file = static_cast<SimDecoderFile*>(std::calloc(1, sizeof(SimDecoderFile)));
    if (file != nullptr) file->channels = channels;
    return file;
}

SimDecoderFile* OpenWithSndfile(const std::string& path, SimDecodedFormat* format) {
    // Opened by descriptor so that libsndfile has no file name to guess a
    // format from: a damaged file named .mp3 must not reach its MPEG reader.
    const int descriptor = PosixOpenRegularDescriptor(path.c_str());
    if (descriptor < 0) return nullptr;
    SF_INFO info = {};
    // The descriptor stays ours (libsndfile does not close it), whatever happens.
    SNDFILE* sound = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
    SimDecoderFile* file = nullptr;
    if (sound != nullptr && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG &&
        info.channels > 0 && info.samplerate > 0 && info.frames >= 0)
        file = NewFile(info.channels);
    if (file == nullptr) {
        if (sound != nullptr) sf_close(sound);
        ::close(descriptor);
        return nullptr;
    }
    file->sound = sound;
    file->descriptor = descriptor;
    *format = {info.samplerate, info.channels, int64_t(info.frames)};
    return file;
}

SimDecoderFile* OpenWithMpg123(const std::string& path, SimDecodedFormat* format) {
    mpg123_handle* mpeg = mpg123_new(nullptr, nullptr);
    if (mpeg == nullptr) return nullptr;
    mpg123_param(mpeg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0);
    mpg123_param(mpeg, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    SimDecoderFile* file = nullptr;
    if (mpg123_open(mpeg, path.c_str()) == MPG123_OK &&
        mpg123_getformat(mpeg, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
        channels > 0 && encoding == MPG123_ENC_FLOAT_32) {
        // Every output format stays allowed (samples are float by the flag):
        // narrowing them makes libmpg123 report a damaged frame of another
        // rate on the terminal, whatever the quiet flag says.
        const off_t frames = mpg123_length(mpeg);
        if (frames >= 0) file = NewFile(channels);
        if (file != nullptr) *format = {int32_t(rate), channels, int64_t(frames)};
    }
    if (file == nullptr) {
        mpg123_close(mpeg);
        mpg123_delete(mpeg);
        return nullptr;
    }
    file->mpeg = mpeg;
    return file;
}

SimDecoderFile* OpenFile(const char* path, SimDecodedFormat* format) {
    if (path == nullptr || format == nullptr) return nullptr;
    const std::string resolved = ResolveHostPath(path);
    return LooksLikeMpeg(resolved) ? OpenWithMpg123(resolved, format)
                                   : OpenWithSndfile(resolved, format);
}

int64_t ReadMpeg(SimDecoderFile* file, int64_t offset, float* out, int64_t frames) {
    if (mpg123_seek(file->mpeg, off_t(offset), SEEK_SET) != off_t(offset)) return 0;
    const size_t frameBytes = sizeof(float) * size_t(file->channels);
    const size_t wanted = size_t(frames) * frameBytes;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t filled = 0;
    while (filled < wanted) {
        size_t done = 0;
        const int result = mpg123_read(file->mpeg, bytes + filled, wanted - filled, &done);
        filled += done;
        if (result == MPG123_NEW_FORMAT) {
            // A damaged stream may claim another layout; samples of another
            // layout would not fit the caller's frames, so decoding ends here.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(file->mpeg, &rate, &channels, &encoding) != MPG123_OK ||
                channels != file->channels)
                break;
        } else if (result != MPG123_OK || done == 0) {
            break;
        }
    }
    return int64_t(filled / frameBytes);
}

int64_t ReadFrames(SimDecoderFile* file, int64_t offset, float* out, int64_t frames) {
    if (file == nullptr || out == nullptr || offset < 0 || frames <= 0) return 0;
    if (file->mpeg != nullptr) return ReadMpeg(file, offset, out, frames);
    if (sf_seek(file->sound, offset, SEEK_SET) != offset) return 0;
    const sf_count_t got = sf_readf_float(file->sound, out, frames);
    return got < 0 ? 0 : got;
}

void CloseFile(SimDecoderFile* file) {
    if (file == nullptr) return;
    if (file->sound != nullptr) {
        sf_close(file->sound);
        ::close(file->descriptor);
    }
    if (file->mpeg != nullptr) {
        mpg123_close(file->mpeg);
        mpg123_delete(file->mpeg);
    }
    std::free(file);
}

constexpr SimDecoder AudioFileDecoder = {OpenFile, ReadFrames, CloseFile};

// Every program that links the media parts decodes real files without asking.
[[maybe_unused]] const bool registered = (SimSetDecoder(&AudioFileDecoder), true);

}  // namespace
