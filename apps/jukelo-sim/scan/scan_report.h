#pragma once

// jukelo-sim scan GAME_DIR [--json]: the stations and tracks as the plug-in
// sees them after start-up, and the .mp3 files that did not become tracks.
// `args` starts after the word "scan".
int RunScanReport(int argc, char** argv);
