// mss32.dll of the harness: the nine stream functions by their decorated
// names, with the Windows standard calling convention, over an in-memory
// model. Files are "opened" by name; nothing is decoded.

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tests/win32/harness_mss32.h"

namespace {

// All streams start closed, a service call advances 40 ms, and nothing is logged until record is
// set.
HarnessSoundModel model = {{}, 0, 0, 0, 40, nullptr};

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    if (model.record == nullptr) return;
    char entry[400];
    va_list arguments;
    va_start(arguments, format);
    // Longer entries are cut to 399 characters. The buffer lives on the stack, so record must copy
    // the text before it returns.
    std::vsnprintf(entry, sizeof entry, format, arguments);
    va_end(arguments);
    model.record(entry);
}

// A handle is the address of its slot. It is only compared, not followed, so null or an unknown
// pointer gives nullptr, as does a slot that is closed.
HarnessStream* Find(void* handle) {
    for (HarnessStream& stream : model.streams)
        if (&stream == handle && stream.open) return &stream;
    return nullptr;
}

// Gives -1 for a missing file or a folder, which refuses the open. An empty file gives 0 and still
// opens, and its stream is done as soon as it is started.
int32_t FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return int32_t(data.nFileSizeLow);
}

}  // namespace

extern "C" {

HarnessSoundModel* HarnessSoundModel_() {
    return &model;
}

void* __stdcall AIL_open_stream(void* driver, const char* path, int32_t memory) {
    Log("AIL_open_stream %s %d", path != nullptr ? path : "(none)", int(memory));
    const int32_t size = path != nullptr ? FileSize(path) : -1;
    if (driver == nullptr || size < 0) {
        ++model.failedOpens;
        return nullptr;
    }
    for (HarnessStream& stream : model.streams) {
        if (stream.open) continue;
        // Slots are used again, so the position, flags and service count of the last stream must
        // go first.
        stream = HarnessStream{};
        stream.open = true;
        std::snprintf(stream.path, sizeof stream.path, "%s", path);
        // A file of 500 bytes lasts 500 * 10 = 5000 ms, which takes 125 service calls at 40 ms
        // each.
        stream.lengthMs = size * HarnessMsPerFileByte;
        stream.volume = 127;
        ++model.opened;
        ++model.openCount;
        return &stream;
    }
    ++model.failedOpens;
    return nullptr;
}

void __stdcall AIL_close_stream(void* handle) {
    HarnessStream* stream = Find(handle);
    Log("AIL_close_stream %s", stream != nullptr ? stream->path : "(not open)");
    if (stream == nullptr) return;
    // The other fields stay readable in the model until a later open takes the slot.
    stream->open = false;
    --model.openCount;
}

void __stdcall AIL_start_stream(void* handle) {
    HarnessStream* stream = Find(handle);
    Log("AIL_start_stream %s", stream != nullptr ? stream->path : "(not open)");
    if (stream == nullptr) return;
    // The position is left alone, so a stream starts from wherever it was last set.
    stream->started = true;
    stream->paused = false;
}

void __stdcall AIL_pause_stream(void* handle, int32_t onOff) {
    HarnessStream* stream = Find(handle);
    Log("AIL_pause_stream %d", int(onOff));
    if (stream != nullptr) stream->paused = onOff != 0;
}

// Playing time passes only through these calls, not by the clock, so a test decides how far a
// stream gets. Good calls leave no log entry; only bad arguments do.
void __stdcall AIL_service_stream(void* handle, int32_t fillUp) {
    HarnessStream* stream = Find(handle);
    if (stream == nullptr || fillUp != 1) Log("AIL_service_stream bad arguments %d", int(fillUp));
    if (stream == nullptr) return;
    ++stream->serviceCalls;
    if (stream->started && !stream->paused) {
        stream->positionMs += model.advancePerServiceMs;
        if (stream->positionMs > stream->lengthMs) stream->positionMs = stream->lengthMs;
    }
}

int32_t __stdcall AIL_stream_status(void* handle) {
    const HarnessStream* stream = Find(handle);
    if (stream == nullptr) return HarnessStatusStopped;
    // Checked before the pause, so a started stream at its end is done even while paused.
    if (stream->started && stream->positionMs >= stream->lengthMs) return HarnessStatusDone;
    return stream->started && !stream->paused ? HarnessStatusPlaying : HarnessStatusStopped;
}

// A handle that is not open leaves both outputs untouched, so the caller has to set them
// beforehand.
void __stdcall AIL_stream_ms_position(void* handle, int32_t* totalMs, int32_t* currentMs) {
    const HarnessStream* stream = Find(handle);
    if (stream == nullptr) return;
    if (totalMs != nullptr) *totalMs = stream->lengthMs;
    if (currentMs != nullptr) *currentMs = stream->positionMs;
}

void __stdcall AIL_set_stream_ms_position(void* handle, int32_t positionMs) {
    HarnessStream* stream = Find(handle);
    Log("AIL_set_stream_ms_position %d", int(positionMs));
    if (stream == nullptr) return;
    // Held between 0 and the length: in a 5000 ms stream, -20 becomes 0 and 6000 becomes 5000.
    if (positionMs < 0) positionMs = 0;
    stream->positionMs = positionMs > stream->lengthMs ? stream->lengthMs : positionMs;
}

void __stdcall AIL_set_stream_volume(void* handle, int32_t volume) {
    HarnessStream* stream = Find(handle);
    Log("AIL_set_stream_volume %d", int(volume));
    if (stream != nullptr) stream->volume = volume;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
