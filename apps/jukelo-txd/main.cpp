// jukelo-txd: the txd tool of jukelo-sim on its own, built for the machine
// that builds, so a cross build can pack the device art without the
// simulated host. Same commands: pack, unpack, list.

#include "apps/jukelo-sim/txd_tool.h"

int main(int argc, char** argv) { return RunTxdTool(argc, argv); }
