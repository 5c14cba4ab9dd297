#include "backends/sim/sim_sound.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "backends/sim/sim_audio_sink.h"
#include "backends/sim/sim_audio_source.h"
#include "backends/sim/sim_decoder.h"
#include "backends/sim/sim_fault.h"
#include "core/stream_api.h"

namespace {

constinit const SimDecoder* activeDecoder = nullptr;

inline constexpr int32_t StatusPlaying = 4;
inline constexpr int32_t StatusStopped = 8;
inline constexpr int32_t MaxVolume = 127;

struct SimStream {
    std::string path;
    SimAudioSource source;
    SimDecodedFormat decodedFormat = {};  // for a decoded file
    int32_t positionMs = 0;
    int32_t volume = MaxVolume;
    bool started = false;
    bool paused = false;
    bool done = false;
    uint32_t lastTick = 0;
};

// One output timeline. `pending` holds the frames of the ticks after
// `windowStart` up to now; it is filled only when a stream plays into it and
// the sink takes audio.
struct SimMixer {
    SimAudioSink sink;
    uint32_t windowStart = 0;
    std::vector<float> pending;
    std::vector<float> scratch;
};

// Stream handles are numbers, counted up over the whole run and never handed
// out twice: a handle kept after its stream was closed then names no stream
// at all, instead of whichever stream a reused address would give it.
struct SimSoundLibrary {
    std::map<std::string, int32_t> catalog;                // by CatalogKey
    std::map<uintptr_t, std::unique_ptr<SimStream>> open;  // by handle number
    uintptr_t lastHandle = 0;                              // kept by a reset
    int peakOpen = 0;  // the most streams open at once since the last reset
    bool recordingAttempts = false;
    std::vector<SimOpenAttempt> attempts;
    SimMixer mixer;
};

SimSoundLibrary& Library() {
    static SimSoundLibrary library;
    return library;
}

uintptr_t HandleNumber(StreamHandle handle) { return reinterpret_cast<uintptr_t>(handle); }

// The open stream a handle names, or none, quietly: for the test's own looks.
SimStream* Lookup(StreamHandle handle) {
    auto found = Library().open.find(HandleNumber(handle));
    return found == Library().open.end() ? nullptr : found->second.get();
}

// The open stream a library call names. A closed or unknown handle is a fault
// of the caller, which the real library would not survive.
SimStream* Find(StreamHandle handle) {
    SimStream* stream = Lookup(handle);
    if (stream == nullptr) SimFault("sound library called with a closed or unknown stream handle");
    return stream;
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

// A file of the registered decoder as a stream's source.
size_t ReadDecoded(void* state, int64_t first, float* out, size_t count) {
    if (activeDecoder == nullptr) return 0;
    const int64_t read =
        activeDecoder->read(static_cast<SimDecoderFile*>(state), first, out, int64_t(count));
    return read > 0 ? size_t(read) : 0;
}

void CloseDecoded(void* state) {
    if (activeDecoder != nullptr) activeDecoder->close(static_cast<SimDecoderFile*>(state));
}

bool OpenDecoded(const std::string& path, SimAudioSource* source, SimDecodedFormat* decoded) {
    if (activeDecoder == nullptr) return false;
    SimDecodedFormat& format = *decoded;
    SimDecoderFile* file = activeDecoder->open(FromGameFolder(path).c_str(), &format);
    if (file == nullptr) return false;
    source->lengthMs = MillisecondsOf(format);
    source->sampleRate = format.sampleRate;
    source->channels = format.channels;
    source->read = ReadDecoded;
    source->close = CloseDecoded;
    source->state = file;
    return true;
}

int64_t SourceFrameAt(const SimAudioSource& source, int64_t ms) {
    return ms * source.sampleRate / 1000;
}

// Mixes the stream's audio from `fromMs` to `toMs` of its file into the
// pending window, starting `offsetMs` after the window's start.
void MixInto(SimStream& stream, int64_t fromMs, int64_t toMs, int64_t offsetMs) {
    SimMixer& mixer = Library().mixer;
    const SimAudioSource& source = stream.source;
    if (mixer.sink.write == nullptr || source.read == nullptr || source.channels <= 0 ||
        source.sampleRate <= 0 || toMs <= fromMs)
        return;
    const size_t windowFrames = size_t(Sim().tickCount - mixer.windowStart) * SimOutputFramesPerMs;
    if (mixer.pending.size() < windowFrames * SimOutputChannels)
        mixer.pending.resize(windowFrames * SimOutputChannels, 0.0f);

    const int64_t sourceFirst = SourceFrameAt(source, fromMs);
    const int64_t sourceCount = SourceFrameAt(source, toMs) - sourceFirst;
    mixer.scratch.assign(size_t(sourceCount) * size_t(source.channels), 0.0f);
    const size_t read =
        source.read(source.state, sourceFirst, mixer.scratch.data(), size_t(sourceCount));

    const float gain = float(stream.volume) / float(MaxVolume);
    const int64_t outFirst = offsetMs * SimOutputFramesPerMs;
    const int64_t outCount = (toMs - fromMs) * SimOutputFramesPerMs;
    for (int64_t j = 0; j < outCount; ++j) {
        // Nearest earlier source frame; the identity when the rates agree.
        const int64_t s = j * source.sampleRate / SimOutputRate;
        if (s >= int64_t(read)) break;
        const size_t out = size_t(outFirst + j) * SimOutputChannels;
        if (out + SimOutputChannels > mixer.pending.size()) break;
        for (int c = 0; c < SimOutputChannels; ++c) {
            const int channel = std::min(c, source.channels - 1);
            mixer.pending[out + size_t(c)] +=
                gain * mixer.scratch[size_t(s) * size_t(source.channels) + size_t(channel)];
        }
    }
}

// Brings a stream up to the host's clock. A started, unpaused stream plays
// the time that passed since it was last touched; what fell before the
// current frame's window was never fed and is not heard.
void Advance(SimStream& stream) {
    const uint32_t now = Sim().tickCount;
    const uint32_t elapsed = now - stream.lastTick;
    stream.lastTick = now;
    if (!stream.started || stream.paused || stream.done || elapsed == 0) return;
    const int64_t from = stream.positionMs;
    int64_t to = from + elapsed;
    if (to >= stream.source.lengthMs) {
        to = stream.source.lengthMs;
        stream.done = true;
    }
    stream.positionMs = int32_t(to);

    const int64_t window = int64_t(uint32_t(now - Library().mixer.windowStart));
    int64_t offset = window - int64_t(elapsed);
    int64_t heardFrom = from;
    if (offset < 0) {
        heardFrom -= offset;
        offset = 0;
    }
    MixInto(stream, heardFrom, to, offset);
}

void Deliver() {
    SimMixer& mixer = Library().mixer;
    const size_t frames = size_t(Sim().tickCount - mixer.windowStart) * SimOutputFramesPerMs;
    if (mixer.sink.write != nullptr && frames > 0) {
        if (mixer.pending.empty())
            mixer.sink.write(mixer.sink.state, nullptr, frames);
        else
            mixer.sink.write(mixer.sink.state, mixer.pending.data(), frames);
    }
    mixer.pending.clear();
    mixer.windowStart = Sim().tickCount;
}

void CloseSource(SimStream& stream) {
    if (stream.source.close != nullptr) stream.source.close(stream.source.state);
    stream.source.read = nullptr;
    stream.source.close = nullptr;
    stream.source.state = nullptr;
}

struct SimDriverObject {
    int unused;
} driverObject;

// A file another program holds cannot be opened, by the library either.
std::string HeldName;

bool HeldByAnotherProgram(const char* path) {
    const std::string key = CatalogKey(path);
    return !HeldName.empty() && key.size() > HeldName.size() &&
           key.compare(key.size() - HeldName.size(), HeldName.size(), HeldName) == 0 &&
           key[key.size() - HeldName.size() - 1] == '/';
}

}  // namespace

void SimHoldFile(const std::string& name) {
    HeldName = name;
    for (char& c : HeldName) c = char(std::tolower(static_cast<unsigned char>(c)));
}

DriverHandle SimSoundDriver() { return reinterpret_cast<DriverHandle>(&driverObject); }

void SimSoundLibraryReset() {
    SimSoundLibrary& library = Library();
    for (auto& entry : library.open) CloseSource(*entry.second);
    library.open.clear();
    library.peakOpen = 0;
    library.recordingAttempts = false;
    library.attempts.clear();
    library.catalog.clear();
    library.mixer = SimMixer{};
    library.mixer.windowStart = Sim().tickCount;
}

void SimSoundEndFrame() { Deliver(); }

void SimRecordOpenAttempts(bool on) {
    Library().recordingAttempts = on;
    Library().attempts.clear();
}

const std::vector<SimOpenAttempt>& SimOpenAttempts() { return Library().attempts; }

void SimSetAudioSink(const SimAudioSink& sink) {
    Deliver();
    Library().mixer.sink = sink;
}

void SimCatalogAddStream(const std::string& path, int32_t lengthMs) {
    Library().catalog[CatalogKey(path)] = lengthMs;
}

void SimCatalogRemoveStream(const std::string& path) { Library().catalog.erase(CatalogKey(path)); }

float SimCatalogSampleAt(const std::string& path, int64_t frame) {
    return SimCatalogSample(SimCatalogSeed(CatalogKey(path).c_str()), frame);
}

const SimDecoder* SimSetDecoder(const SimDecoder* decoder) {
    const SimDecoder* before = activeDecoder;
    // Streams opened by the decoder being replaced are given back to it first;
    // they play on in silence.
    for (auto& entry : Library().open)
        if (entry.second->source.read == ReadDecoded) CloseSource(*entry.second);
    activeDecoder = decoder;
    return before;
}

const SimDecoder* SimActiveDecoder() { return activeDecoder; }

bool SimStreamSource(StreamHandle handle, SimDecoderFile** file, SimDecodedFormat* format) {
    const SimStream* stream = Lookup(handle);
    if (stream == nullptr || stream->source.read != ReadDecoded) return false;
    if (file != nullptr) *file = static_cast<SimDecoderFile*>(stream->source.state);
    if (format != nullptr) *format = stream->decodedFormat;
    return true;
}

int SimOpenStreamCount() { return int(Library().open.size()); }

int SimPeakOpenStreamCount() { return Library().peakOpen; }

void SimResetPeakOpenStreamCount() { Library().peakOpen = SimOpenStreamCount(); }

int32_t SimStreamVolume(StreamHandle handle) {
    const SimStream* stream = Lookup(handle);
    return stream ? stream->volume : -1;
}

// In-memory test streams come first; any other file is opened for real when a
// decoder is registered. A file neither knows cannot be streamed (0).
StreamHandle JK_STDCALL SimAilOpenStream(DriverHandle driver, const char* path, int32_t) {
    if (driver == nullptr || path == nullptr || HeldByAnotherProgram(path)) return nullptr;
    auto stream = std::make_unique<SimStream>();
    const std::string key = CatalogKey(path);
    auto found = Library().catalog.find(key);
    const bool opened = found != Library().catalog.end() ||
                        OpenDecoded(path, &stream->source, &stream->decodedFormat);
    if (Library().recordingAttempts) Library().attempts.push_back({path, Sim().tickCount, opened});
    if (!opened) return nullptr;
    if (found != Library().catalog.end())
        stream->source = SimCatalogSource(key.c_str(), found->second);
    stream->path = path;
    stream->lastTick = Sim().tickCount;
    const uintptr_t number = ++Library().lastHandle;
    Library().open.emplace(number, std::move(stream));
    Library().peakOpen = std::max(Library().peakOpen, SimOpenStreamCount());
    return reinterpret_cast<StreamHandle>(number);
}

void JK_STDCALL SimAilCloseStream(StreamHandle handle) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);  // what played up to now was heard
    CloseSource(*stream);
    Library().open.erase(HandleNumber(handle));
}

void JK_STDCALL SimAilStreamMsPosition(StreamHandle handle, int32_t* totalMs, int32_t* currentMs) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    if (totalMs != nullptr) *totalMs = stream->source.lengthMs;
    if (currentMs != nullptr) *currentMs = stream->positionMs;
}

void JK_STDCALL SimAilSetStreamMsPosition(StreamHandle handle, int32_t positionMs) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    // A declared length below 0 counts as 0: clamping to a bound below the
    // lower one would be undefined.
    stream->positionMs = std::clamp(positionMs, 0, std::max(stream->source.lengthMs, 0));
    stream->done = false;
}

void JK_STDCALL SimAilPauseStream(StreamHandle handle, int32_t onOff) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    stream->paused = onOff != 0;
}

// Starting plays the file from its beginning, also after it has ended.
void JK_STDCALL SimAilStartStream(StreamHandle handle) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);
    stream->positionMs = 0;
    stream->started = true;
    stream->paused = false;
    stream->done = false;
}

void JK_STDCALL SimAilSetStreamVolume(StreamHandle handle, int32_t volume) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return;
    Advance(*stream);  // what already played keeps its old volume
    stream->volume = std::clamp(volume, 0, MaxVolume);
}

int32_t JK_STDCALL SimAilStreamStatus(StreamHandle handle) {
    SimStream* stream = Find(handle);
    if (stream == nullptr) return 0;
    Advance(*stream);
    if (stream->done) return StreamStatusDone;
    return stream->started && !stream->paused ? StatusPlaying : StatusStopped;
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
