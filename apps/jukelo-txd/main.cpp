// jukelo-txd: the txd command (the library jukelo-sim txd runs too) on its own, built for the
// machine that builds, so a cross build can pack the device art without the simulated host. Same
// commands: pack, unpack, list.

#include "apps/txd-tool/txd_tool.h"

int main(int argc, char** argv) { return RunTxdTool(argc, argv); }
