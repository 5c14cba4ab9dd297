#pragma once

// The simulated host's sound library: the nine stream functions exported as
// mss32.dll, over an in-memory model of streams that advance with the host's
// clock. Which files can be streamed comes from the catalog (in-memory files
// that tests declare) and, where linked in, a real decoder.

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sim/sim_decoder.h"
#include "backends/sim/sim_host.h"
#include "core/calling_convention.h"
#include "core/host_types.h"

std::vector<SimExport> SimSoundLibraryExports();
DriverHandle SimSoundDriver();
void SimSoundLibraryReset();

// Declares a streamable file of the given length at a path of the plug-in's
// form (relative paths are taken from the game folder). Catalog paths are
// matched as Windows matches paths: either separator, any letter case.
void SimCatalogAddStream(const std::string& path, int32_t lengthMs);

int SimOpenStreamCount();

// The decoded file behind an open stream, for the sound output; false for a
// catalog stream or an unknown handle.
bool SimStreamSource(StreamHandle stream, SimDecoderFile** file, SimDecodedFormat* format);

StreamHandle JK_STDCALL SimAilOpenStream(DriverHandle driver, const char* path, int32_t memory);
void JK_STDCALL SimAilCloseStream(StreamHandle stream);
void JK_STDCALL SimAilStreamMsPosition(StreamHandle stream, int32_t* totalMs, int32_t* currentMs);
void JK_STDCALL SimAilSetStreamMsPosition(StreamHandle stream, int32_t positionMs);
void JK_STDCALL SimAilPauseStream(StreamHandle stream, int32_t onOff);
void JK_STDCALL SimAilStartStream(StreamHandle stream);
void JK_STDCALL SimAilSetStreamVolume(StreamHandle stream, int32_t volume);
int32_t JK_STDCALL SimAilStreamStatus(StreamHandle stream);
void JK_STDCALL SimAilServiceStream(StreamHandle stream, int32_t fillUp);
