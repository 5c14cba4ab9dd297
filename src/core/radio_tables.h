#pragma once

// The host's radio stations. Radio station r plays RadioWavFiles[r] and is
// shown as RadioDisplayNames[r]. The host keeps its station names in another
// order than its files, so pairing the two tables by position would show one
// station's name over another's broadcast; each name here is the name of the
// station whose file the slot plays, and the slots keep the files' order, so
// stepping through the radio stations is unchanged.
inline constexpr int RadioStationCount = 9;

inline constexpr const char* RadioDisplayNames[RadioStationCount] = {
    "Chatterbox",     "Rise FM",  "MSX FM",    "Head Radio",   "Game Radio",
    "Double Clef FM", "Lips 106", "Jah Radio", "Flashback FM",
};

inline constexpr const char* RadioWavFiles[RadioStationCount] = {
    "CHAT.wav",  "RISE.wav", "MSX.wav",  "HEAD.wav",  "GAME.wav",
    "CLASS.wav", "LIPS.wav", "KJAH.wav", "FLASH.wav",
};
