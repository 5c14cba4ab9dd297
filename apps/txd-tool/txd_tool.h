#pragma once

// The txd command, a library that "jukelo-sim txd" and jukelo-txd both run:
// packs a PNG into a texture dictionary the host loads, unpacks a dictionary
// into PNG files, lists what a dictionary holds.
// Exit codes: 0 done, 1 the input is unusable or the output cannot be
// written, 2 wrong command line.

// argv[0] is "txd".
int RunTxdTool(int argc, char** argv);
