#pragma once

// Whether the plug-in runs in this process and, when it does not, why: one
// plain record that the start-up log writes out as it stands.

inline constexpr unsigned PluginStatusTextSize = 320;

struct PluginStartStatus {
    bool active;  // the hooks are in and the host raises the events
    // Why the plug-in is off and what the player can do about it, in the
    // player's words; empty while on.
    char reason[PluginStatusTextSize];
    // The technical detail behind the reason (addresses, bytes), for a fault
    // report; may be empty.
    char detail[PluginStatusTextSize];
};

extern constinit PluginStartStatus StartStatus;

void MarkPluginActive();
// The plug-in is off for `reason`. A later call keeps the first reason, which
// is the cause; what follows from it says less.
void MarkPluginOff(const char* reason, const char* detail = "");

// What the plug-in's last stop gave back to the host and the player, and
// what it could not: the stop's handlers fill in the plug-in's own part (its
// stream, its keys, the host's music), the backend's turn-off the host's code.
inline constexpr unsigned PluginGiveBackPlaces = 4;
struct PluginGiveBack {
    bool stopped;                // a stop came
    bool musicStopped;           // a stream of the plug-in's was open and is closed
    bool hostControlsGivenBack;  // the track list had disabled the game's player controls
    bool hostMusicWasSilent;     // the host's music was held silent when the stop came
    // The return the plug-in left on the music routine's first byte could not
    // be taken out: another program changed the routine since.
    bool hostMusicKeptSilent;
    // Places of the host's code, in the player's words, that another program
    // changed after the plug-in had: left as that program left them.
    const char* changedByOthers[PluginGiveBackPlaces];
    unsigned changedByOthersCount;
};

extern constinit PluginGiveBack StopGiveBack;

// Notes a place another program changed after the plug-in (once per name).
void NoteChangedByOthers(const char* playerName);
// The stop's give-back in the player's words: one line, in `out`.
void DescribeGiveBack(char* out, unsigned size);
