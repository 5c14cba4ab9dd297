#pragma once

// An audio sink that records the simulated host's output into a WAV file:
// stereo, 32-bit float, at the output rate, silence included.

#include <string>

// Makes the file the current sink; false (and the null sink) when it cannot
// be created.
bool SimOpenWavSink(const std::string& path);
// Delivers what is pending, finishes the file and goes back to the null sink.
void SimCloseWavSink();
