#pragma once

// Graphics initialisation: loads the device image from the game folder.
void LoadDeviceTexture();
// Graphics shutdown: gives the image back; a second call does nothing.
void ReleaseDeviceTexture();
// The per-frame drawing handler: advances the slide, the list fade and the
// panel fade, then draws the track list and the device panel.
void DrawDisplay();
// Switches list mode; with CONTROL_DISABLE_TOGGLE set, the host's own player
// controls are disabled while the list is open (controls/host_controls.h).
void SetListMode(bool on);
