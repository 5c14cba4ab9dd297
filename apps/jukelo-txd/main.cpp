// jukelo-txd: the txd command (the library jukelo-sim txd runs too) on its own, built for the
// machine that builds, so a cross build can pack the device art without the simulated host. Same
// commands: pack, unpack, list.

#include "apps/command-line/command_line.h"
#include "apps/txd-tool/txd_tool.h"

int main(int argc, char** argv) {
    CLI::App app{"Packs, unpacks and lists the host's texture dictionaries.", "jukelo-txd"};
    UseOurHelpLayout(app);
    TxdRequest request;
    AddTxdCommands(app, request);
    const int status = ParseCommandLine(app, argc, argv);
    return status >= 0 ? status : RunTxdRequest(app, request);
}
