#pragma once

// The frame-processing handler: keys, host pause, host music, the open stream.
void ServicePlayback();
// Opens, starts and positions the stream of the current station.
void OpenStationStream();
