#pragma once

// Redirects the host's list building and freeing to the plug-in and makes the
// host's user-track check answer 1. Made once, never undone.
void InstallHostPatches();
// Scans every folder station and publishes station 0's list to the host.
void RebuildTrackLists();
