#pragma once

// The simulated host's sound library: the nine stream functions exported as
// mss32.dll. A started, unpaused stream advances with the host's clock; the
// audio of the time that passed is mixed into the output timeline whenever
// the stream is touched (serviced, asked, moved) and handed to the audio sink
// at the end of each frame. Which files can be streamed comes from the catalog
// (in-memory files that tests declare, playing a synthesized signal) and,
// where linked in, a real decoder.

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sim/sim_decoder.h"
#include "backends/sim/sim_host_state.h"
#include "core/calling_convention.h"
#include "core/host_types.h"

std::vector<SimExport> SimSoundLibraryExports();
DriverHandle SimSoundDriver();
// Closes every stream, empties the catalog and goes back to the null sink.
void SimSoundLibraryReset();
// The end of a host frame: the frame's mixed output goes to the sink.
void SimSoundEndFrame();

// Declares a streamable file of the given length at a path of the plug-in's
// form (relative paths are taken from the game folder). Catalog paths are
// matched as Windows matches paths: either separator, any letter case.
void SimCatalogAddStream(const std::string& path, int32_t lengthMs);
// Takes a file away again, as if it had been deleted; open streams play on.
void SimCatalogRemoveStream(const std::string& path);
// Another program holding the file whose path ends in `name`: the library
// cannot open it until this is called with "".
void SimHoldFile(const std::string& name);

// Streams open in the library, the host's own included.
int SimOpenStreamCount();
// The most streams that were open at once since the library was reset or the
// peak was reset (to the streams open now).
int SimPeakOpenStreamCount();
void SimResetPeakOpenStreamCount();
// Every open asked of the library while recording, in order: the path as
// given, the host's tick count, and whether a stream opened. Recording keeps
// a record of every open for the whole run, so it is off unless asked for
// (a reset turns it off); turning it on or off empties the record.
struct SimOpenAttempt {
    std::string path;
    uint32_t tick;
    bool opened;
};
void SimRecordOpenAttempts(bool on);
const std::vector<SimOpenAttempt>& SimOpenAttempts();
// The volume set on an open stream; -1 for an unknown handle.
int32_t SimStreamVolume(StreamHandle stream);

// The decoded file behind an open stream; false for a catalog stream or an
// unknown handle.
bool SimStreamSource(StreamHandle stream, SimDecoderFile** file, SimDecodedFormat* format);

// Frame `frame` of the signal a catalog file plays (mono, at the output rate).
float SimCatalogSampleAt(const std::string& path, int64_t frame);

StreamHandle JK_STDCALL SimAilOpenStream(DriverHandle driver, const char* path, int32_t memory);
void JK_STDCALL SimAilCloseStream(StreamHandle stream);
void JK_STDCALL SimAilStreamMsPosition(StreamHandle stream, int32_t* totalMs, int32_t* currentMs);
void JK_STDCALL SimAilSetStreamMsPosition(StreamHandle stream, int32_t positionMs);
void JK_STDCALL SimAilPauseStream(StreamHandle stream, int32_t onOff);
void JK_STDCALL SimAilStartStream(StreamHandle stream);
void JK_STDCALL SimAilSetStreamVolume(StreamHandle stream, int32_t volume);
int32_t JK_STDCALL SimAilStreamStatus(StreamHandle stream);
void JK_STDCALL SimAilServiceStream(StreamHandle stream, int32_t fillUp);
