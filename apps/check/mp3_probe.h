#pragma once

// Where no audio decoder is linked in (jukelo-check.exe), the simulated sound
// library still has to tell a streamable .mp3 from anything else, as the
// host's sound library does when the plug-in opens a track: this probe takes
// a file whose MPEG audio frames it can walk, after any ID3v2 tag, and gives
// its length; it plays silence.
void UseMp3Probe();
