#pragma once

// An audio sink that plays the simulated host's output through the sound
// device with SDL.

// Opens the default sound device and makes it the current sink; false (and
// the null sink, so the host plays on silently) when there is none.
bool OpenSdlAudioSink();
// Back to the null sink; the device is closed.
void CloseSdlAudioSink();
