#pragma once

// Real audio for the tests that need a decoder: a short tone encoded once per
// test run with libsndfile, as MPEG layer III and as WAV.

#include <string>

inline constexpr int ToneSampleRate = 44100;
inline constexpr int ToneMp3Ms = 500;
inline constexpr int ToneWavMs = 250;

const std::string& ToneMp3();  // mono, ToneMp3Ms long
const std::string& ToneWav();  // mono 16-bit PCM, ToneWavMs long

// An MP3 file: the ID3v2 bytes, the tone's frames, the ID3v1 bytes.
std::string Mp3File(const std::string& id3v2 = "", const std::string& id3v1 = "");
// An MP3 file whose ID3v2.3 tag gives it `title` alone.
std::string TitledMp3(const std::string& title);
