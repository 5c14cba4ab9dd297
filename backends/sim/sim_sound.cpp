#include "backends/sim/sim_sound.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>

#include "backends/sim/sim_decoder.h"
#include "core/stream_api.h"

namespace {

constinit const SimDecoder* activeDecoder = nullptr;

struct SimStream {
    std::string path;
    // Where the file was decoded rather than taken from the catalog.
    SimDecoderFile* decoded = nullptr;
    SimDecodedFormat format = {};
    int32_t lengthMs = 0;
    int32_t positionMs = 0;
    int32_t volume = 127;
    bool started = false;
    bool paused = false;
    bool done = false;
    uint32_t lastTick = 0;
};

void CloseDecoded(SimStream& stream) {
    if (stream.decoded != nullptr && activeDecoder != nullptr) activeDecoder->close(stream.decoded);
    stream.decoded = nullptr;
}

struct SimStreamCloser {
    void operator()(SimStream* stream) const {
        CloseDecoded(*stream);
        delete stream;
    }
};

struct SimSoundLibrary {
    std::map<std::string, int32_t> catalog;  // by CatalogKey
    std::map<SimStream*, std::unique_ptr<SimStream, SimStreamCloser>> open;
};

SimSoundLibrary& Library() {
    static SimSoundLibrary library;
    return library;
}

SimStream* Find(StreamHandle handle) {
    auto* stream = reinterpret_cast<SimStream*>(handle);
    return Library().open.count(stream) ? stream : nullptr;
}

// Brings a playing stream's position up to the host's clock.
void Advance(SimStream& stream) {
    const uint32_t now = Sim().tickCount;
    if (stream.started && !stream.paused && !stream.done) {
        const int64_t position = int64_t(stream.positionMs) + (now - stream.lastTick);
        if (position >= stream.lengthMs) {
            stream.positionMs = stream.lengthMs;
            stream.done = true;
        } else {
            stream.positionMs = int32_t(position);
        }
    }
    stream.lastTick = now;
}

bool IsAbsolute(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    return path.size() >= 2 && path[1] == ':';  // a drive letter
}

// A path of the plug-in's form as a path from the top: a relative path is
// taken from the host's game folder, as the host's working folder is.
std::string FromGameFolder(const std::string& path) {
    return IsAbsolute(path) ? path : Sim().gameDir + path;
}

// The catalog finds a file however its path is spelled, as Windows would:
// either separator, any letter case.
std::string CatalogKey(const std::string& path) {
    std::string key = FromGameFolder(path);
    for (char& c : key) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

int32_t MillisecondsOf(const SimDecodedFormat& format) {
    const int64_t ms = format.frames * 1000 / format.sampleRate;
    return ms > INT32_MAX ? INT32_MAX : int32_t(ms);
}

struct SimDriverObject {
    int unused;
} driverObject;

}  // namespace

DriverHandle SimSoundDriver() {
    return reinterpret_cast<DriverHandle>(&driverObject);
}

void SimSoundLibraryReset() {
    Library().open.clear();
    Library().catalog.clear();
}

void SimCatalogAddStream(const std::string& path, int32_t lengthMs) {
    Library().catalog[CatalogKey(path)] = lengthMs;
}

const SimDecoder* SimSetDecoder(const SimDecoder* decoder) {
    const SimDecoder* before = activeDecoder;
    // Streams opened by the decoder being replaced are given back to it first.
    for (auto& [handle, stream] : Library().open) CloseDecoded(*stream);
    activeDecoder = decoder;
    return before;
}

const SimDecoder* SimActiveDecoder() {
    return activeDecoder;
}

bool SimStreamSource(StreamHandle handle, SimDecoderFile** file, SimDecodedFormat* format) {
    SimStream* stream = Find(handle);
    if (stream == nullptr || stream->decoded == nullptr) return false;
    if (file != nullptr) *file = stream->decoded;
    if (format != nullptr) *format = stream->format;
    return true;
}

int SimOpenStreamCount() {
    return int(Library().open.size());
}

// In-memory test streams come first; any other file is opened for real when a
// decoder is registered. A file neither knows cannot be streamed (0).
StreamHandle JK_STDCALL SimAilOpenStream(DriverHandle driver, const char* path, int32_t) {
    if (driver == nullptr || path == nullptr) return nullptr;
    std::unique_ptr<SimStream, SimStreamCloser> stream(new SimStream);
    auto found = Library().catalog.find(CatalogKey(path));
    if (found != Library().catalog.end()) {
        stream->lengthMs = found->second;
    } else {
        if (activeDecoder == nullptr) return nullptr;
        stream->decoded = activeDecoder->open(FromGameFolder(path).c_str(), &stream->format);
        if (stream->decoded == nullptr) return nullptr;
        stream->lengthMs = MillisecondsOf(stream->format);
    }
    stream->path = path;
    stream->lastTick = Sim().tickCount;
    SimStream* handle = stream.get();
    Library().open.emplace(handle, std::move(stream));
    return reinterpret_cast<StreamHandle>(handle);
}

void JK_STDCALL SimAilCloseStream(StreamHandle handle) {
    if (SimStream* stream = Find(handle)) Library().open.erase(stream);
}

void JK_STDCALL SimAilStreamMsPosition(StreamHandle handle, int32_t* totalMs, int32_t* currentMs) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    if (totalMs != nullptr) *totalMs = stream->lengthMs;
    if (currentMs != nullptr) *currentMs = stream->positionMs;
}

void JK_STDCALL SimAilSetStreamMsPosition(StreamHandle handle, int32_t positionMs) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    if (positionMs < 0) positionMs = 0;
    if (positionMs > stream->lengthMs) positionMs = stream->lengthMs;
    stream->positionMs = positionMs;
    stream->done = false;
}

void JK_STDCALL SimAilPauseStream(StreamHandle handle, int32_t onOff) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    stream->paused = onOff != 0;
}

void JK_STDCALL SimAilStartStream(StreamHandle handle) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    if (stream->done) stream->positionMs = 0;
    stream->started = true;
    stream->paused = false;
    stream->done = false;
}

void JK_STDCALL SimAilSetStreamVolume(StreamHandle handle, int32_t volume) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    stream->volume = volume < 0 ? 0 : (volume > 127 ? 127 : volume);
}

int32_t JK_STDCALL SimAilStreamStatus(StreamHandle handle) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return 0;
    Advance(*stream);
    return stream->done ? StreamStatusDone : (stream->started && !stream->paused ? 4 : 8);
}

void JK_STDCALL SimAilServiceStream(StreamHandle handle, int32_t) {
    if (SimStream* stream = Find(handle)) Advance(*stream);
}

std::vector<SimExport> SimSoundLibraryExports() {
    const ProcAddress functions[9] = {
        reinterpret_cast<ProcAddress>(SimAilCloseStream),
        reinterpret_cast<ProcAddress>(SimAilStreamMsPosition),
        reinterpret_cast<ProcAddress>(SimAilSetStreamMsPosition),
        reinterpret_cast<ProcAddress>(SimAilOpenStream),
        reinterpret_cast<ProcAddress>(SimAilPauseStream),
        reinterpret_cast<ProcAddress>(SimAilStartStream),
        reinterpret_cast<ProcAddress>(SimAilSetStreamVolume),
        reinterpret_cast<ProcAddress>(SimAilStreamStatus),
        reinterpret_cast<ProcAddress>(SimAilServiceStream),
    };
    std::vector<SimExport> exports;
    for (int i = 0; i < 9; ++i) exports.push_back({StreamApiExportNames[i], functions[i]});
    return exports;
}
