#pragma once

// The nine stream functions of the host's sound library, bound by name.

#include <cstdint>

#include "core/calling_convention.h"
#include "core/host_types.h"

struct StreamApi {
    void(JK_STDCALL* AIL_close_stream)(StreamHandle stream);
    void(JK_STDCALL* AIL_stream_ms_position)(StreamHandle stream, int32_t* totalMs,
                                             int32_t* currentMs);
    void(JK_STDCALL* AIL_set_stream_ms_position)(StreamHandle stream, int32_t positionMs);
    StreamHandle(JK_STDCALL* AIL_open_stream)(DriverHandle driver, const char* path,
                                              int32_t memory);
    void(JK_STDCALL* AIL_pause_stream)(StreamHandle stream, int32_t onOff);
    void(JK_STDCALL* AIL_start_stream)(StreamHandle stream);
    void(JK_STDCALL* AIL_set_stream_volume)(StreamHandle stream, int32_t volume);
    int32_t(JK_STDCALL* AIL_stream_status)(StreamHandle stream);
    void(JK_STDCALL* AIL_service_stream)(StreamHandle stream, int32_t fillUp);
};

inline constexpr const char* SoundLibraryModuleName = "mss32.dll";

// Decorated export names, in the order they are looked up.
inline constexpr const char* StreamApiExportNames[9] = {
    "_AIL_close_stream@4",  "_AIL_stream_ms_position@12", "_AIL_set_stream_ms_position@8",
    "_AIL_open_stream@12",  "_AIL_pause_stream@8",        "_AIL_start_stream@4",
    "_AIL_set_stream_volume@8", "_AIL_stream_status@4",   "_AIL_service_stream@8",
};

inline constexpr int32_t StreamStatusDone = 2;

// Takes the library's handle (loading it when needed) and looks up the nine
// functions; a name that is not found leaves its pointer none.
void BindStreamApi();
