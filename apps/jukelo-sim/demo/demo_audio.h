#pragma once

// The demo game's sounds: short, soft chords and tones, synthesized and
// written with libsndfile.

#include <string>
#include <vector>

inline constexpr int DemoSampleRate = 44100;

// Stereo frames, interleaved: a major chord on `rootHz` swelling on each beat,
// going to the chord a fourth up halfway through.
std::vector<float> DemoChordTrack(double rootHz, double seconds);
// Mono: a tone with a slow tremolo, distinct per station.
std::vector<float> DemoRadioTone(double toneHz, double seconds);

// MP3 bytes (no tag) of stereo frames; empty when encoding fails.
std::string EncodeDemoMp3(const std::vector<float>& stereo, const std::string& scratchPath);
// Writes a 16-bit mono WAV file; false when it cannot.
bool WriteDemoWav(const std::vector<float>& mono, const std::string& path);
