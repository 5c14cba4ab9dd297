#pragma once

// The list of the current folder station's tracks: a window of five rows that
// follows listCursor, and a counter above it.
void DrawTrackList();
