#include "backends/sim/sim_sound.h"

#include <map>
#include <memory>

#include "core/stream_api.h"

namespace {

struct SimStream {
    std::string path;
    int32_t lengthMs = 0;
    int32_t positionMs = 0;
    int32_t volume = 127;
    bool started = false;
    bool paused = false;
    bool done = false;
    uint32_t lastTick = 0;
};

struct SimSoundLibrary {
    std::map<std::string, int32_t> catalog;
    std::map<SimStream*, std::unique_ptr<SimStream>> open;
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
    Library().catalog[path] = lengthMs;
}

int SimOpenStreamCount() {
    return int(Library().open.size());
}

StreamHandle JK_STDCALL SimAilOpenStream(DriverHandle driver, const char* path, int32_t) {
    if (driver == nullptr || path == nullptr) return nullptr;
    auto found = Library().catalog.find(path);
    if (found == Library().catalog.end()) return nullptr;
    auto stream = std::make_unique<SimStream>();
    stream->path = path;
    stream->lengthMs = found->second;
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
