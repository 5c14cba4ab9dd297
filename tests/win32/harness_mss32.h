#pragma once

// The harness's own sound library: a plain in-memory model of streams. The
// harness reads the model through one extra export.

#include <cstdint>

struct HarnessStream {
    bool open;
    char path[260];
    int32_t lengthMs;
    int32_t positionMs;
    bool started;
    bool paused;
    int32_t volume;
    int32_t serviceCalls;
};

struct HarnessSoundModel {
    static constexpr int Capacity = 64;
    HarnessStream streams[Capacity];
    int32_t opened;          // streams opened so far
    int32_t openCount;       // streams open now
    int32_t failedOpens;     // opens refused: no driver or no such file
    int32_t advancePerServiceMs;
    void (*record)(const char* entry);  // the harness's log, when set
};

// Each stream plays this many milliseconds per byte of its file.
inline constexpr int32_t HarnessMsPerFileByte = 10;
inline constexpr int32_t HarnessStatusDone = 2;
inline constexpr int32_t HarnessStatusPlaying = 4;
inline constexpr int32_t HarnessStatusStopped = 8;

using HarnessSoundModelFunction = HarnessSoundModel* (*)();
inline constexpr const char* HarnessSoundModelExport = "HarnessSoundModel";
