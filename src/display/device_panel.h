#pragma once

// The device: its sprite, the lines that tell what is playing and one line of
// help, drawn once per frame while the panel is visible.
void DrawDevicePanel();

// The current station's name; the text belongs to a constant table or to the
// folder station and is never freed by the caller.
const char* StationDisplayName();
