#pragma once

// Whether the plug-in runs in this process and, when it does not, why: one
// plain record that the start-up log writes out as it stands.

struct PluginStartStatus {
    bool active;       // the hooks are in and the host raises the events
    char reason[192];  // why the plug-in is off, as text for the player; empty while on
};

extern constinit PluginStartStatus StartStatus;

void MarkPluginActive();
// The plug-in is off for `reason`. A later call keeps the first reason, which
// is the cause; what follows from it says less.
void MarkPluginOff(const char* reason);
