#pragma once

// Where no audio decoder is linked in (jukelo-check.exe), the simulated sound
// library still has to tell a track from anything else, and give its length,
// as the plug-in does: this probe opens what the plug-in's own frame reader
// (library/mp3_frames.h) takes for a track, with the length that reader
// gives, and plays silence.
void UseMp3Probe();
