#pragma once

// The host's radio stations. Radio station r is shown as RadioDisplayNames[r]
// and plays RadioWavFiles[r]: the pairing is by position, not by name.
inline constexpr int RadioStationCount = 9;

inline constexpr const char* RadioDisplayNames[12] = {
    "Head Radio", "Double Clef FM", "Jah Radio",    "Rise FM",    "Lips 106",    "Game Radio",
    "MSX FM",     "Head Radio 2",   "Flashback FM", "Chatterbox", "User Tracks", "Radio Off",
};

inline constexpr const char* RadioWavFiles[RadioStationCount] = {
    "CHAT.wav", "RISE.wav", "MSX.wav", "HEAD.wav", "GAME.wav",
    "CLASS.wav", "LIPS.wav", "KJAH.wav", "FLASH.wav",
};
