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
