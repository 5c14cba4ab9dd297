#pragma once

// The host's own music routine is held silent while a station of the plug-in
// plays, and runs otherwise. The host calls it from one place: that call is
// pointed once, at graphics start-up, at a gate of the plug-in, and a station
// change only opens or closes the gate. A host whose code calls the routine
// from elsewhere too keeps the older way: the routine's first byte becomes a
// return while a station plays (a code write at every change between a
// station and Radio Off).

// At graphics start-up: chooses the way once (searching the host's code for
// the routine's calls) and, through the call, makes its one write. False when
// the write failed: the plug-in is then off.
bool TakeOverHostMusic();
// Once per processed frame that is not paused: silent while a station of the
// plug-in is current, running on Radio Off. False when a write of the
// first-byte way failed: the plug-in is then off.
bool FollowHostMusic();
// The host's music runs again as far as the plug-in's flag goes; the
// backend's turn-off gives back the first byte where it is still ours.
void GiveBackHostMusic();
// Whether the host's music is held silent now.
bool HostMusicHeldSilent();
// The start-up log's line on why the first-byte way is used, in `out`.
void DescribeHostMusicHold(char* out, unsigned size);
