// One convention for every command of jukelo-sim: --help anywhere gives that
// command's usage and exit 0; a usage error is one line naming the bad
// argument and pointing to that command's --help, exit 2; a failure or a
// problem found is exit 1.

#include <gtest/gtest.h>

#include <string>

#include "tests/linux/sim_program.h"
#include "tests/support/plugin_fixture.h"

namespace {

struct CommandCase {
    std::string arguments;  // {dir} stands for a folder holding the file "a-file"
    int status;
    std::string firstLine;  // the whole first line of the output
    bool oneLine;           // nothing else is printed
};

std::string WithFolder(std::string text, const std::string& dir) {
    const std::string mark = "{dir}";
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), dir);
    return text;
}

TEST(CommandLine, EveryCommandAnswersByTheSameConvention) {
    TempDir dir;
    dir.WriteFile("a-file", "x");
    const CommandCase cases[] = {
        // --help anywhere: that command's usage, exit 0.
        {"--help", 0, "usage: jukelo-sim [OPTIONS] [SUBCOMMAND]", false},
        {"--headless --frames 5 -h", 0, "usage: jukelo-sim [OPTIONS] [SUBCOMMAND]", false},
        {"scan --help", 0, "usage: jukelo-sim scan [OPTIONS] GAME_DIR", false},
        {"scan {dir} --json -h", 0, "usage: jukelo-sim scan [OPTIONS] GAME_DIR", false},
        {"check --help", 0, "usage: jukelo-sim check [OPTIONS] [GAME_DIR]", false},
        {"txd --help", 0, "usage: jukelo-sim txd [OPTIONS] [SUBCOMMAND]", false},
        {"txd list --help", 0, "usage: jukelo-sim txd list [OPTIONS] IN.txd", false},
        {"txd pack a.png --help", 0, "usage: jukelo-sim txd pack [OPTIONS] IN.png OUT.txd", false},
        // Usage errors: one line naming the argument, exit 2.
        {"--frobnicate", 2,
         "jukelo-sim: The following argument was not expected: --frobnicate "
         "(see jukelo-sim --help)",
         true},
        {"--headless --fps 0", 2,
         "jukelo-sim: --fps: Value 0 not in range 1 to 1000 (see jukelo-sim --help)", true},
        {"--headless --screen 640", 2,
         "jukelo-sim: --screen: 640 is not a size WxH from 1x1 to 8192x8192 "
         "(see jukelo-sim --help)",
         true},
        {"--headless --keys 10:NoSuchKey", 2,
         "jukelo-sim: --keys: unknown key \"NoSuchKey\" in \"10:NoSuchKey\" "
         "(see jukelo-sim --help)", true},
        {"--audio-out {dir}/x.wav", 2,
         "jukelo-sim: --audio-out: with --headless only (the window plays the sound aloud) "
         "(see jukelo-sim --help)",
         true},
        {"scan", 2, "jukelo-sim scan: GAME_DIR is required (see jukelo-sim scan --help)", true},
        {"scan {dir} --jsno", 2,
         "jukelo-sim scan: The following argument was not expected: --jsno "
         "(see jukelo-sim scan --help)",
         true},
        {"check {dir} --exe", 2,
         "jukelo-sim check: --exe: 1 required TEXT missing (see jukelo-sim check --help)", true},
        {"txd", 2,
         "jukelo-sim txd: a command is required: pack, unpack or list (see jukelo-sim txd --help)",
         true},
        {"txd frob", 2,
         "jukelo-sim txd: The following argument was not expected: frob "
         "(see jukelo-sim txd --help)",
         true},
        {"txd list", 2,
         "jukelo-sim txd list: IN.txd is required (see jukelo-sim txd list --help)", true},
        // A missing or wrong folder is a failure, exit 1, in every command.
        {"scan {dir}/missing", 1, "jukelo-sim scan: no such folder: {dir}/missing", true},
        {"scan {dir}/a-file", 1, "jukelo-sim scan: {dir}/a-file is not a folder", true},
        {"check {dir}/missing", 1, "jukelo-sim check: no such folder: {dir}/missing", true},
        {"check {dir}/a-file", 1, "jukelo-sim check: {dir}/a-file is not a folder", true},
        {"check --as-if-in {dir}/missing", 1, "jukelo-sim check: no such folder: {dir}/missing",
         true},
        {"--headless --game-dir {dir}/missing", 1, "jukelo-sim: no such folder: {dir}/missing", true},
        {"--game-dir {dir}/a-file", 1, "jukelo-sim: {dir}/a-file is not a folder", true},
        {"txd list {dir}/missing.txd", 1, "jukelo-sim txd list: cannot open {dir}/missing.txd", true},
    };
    for (const CommandCase& c : cases) {
        const std::string arguments = WithFolder(c.arguments, dir.str());
        SCOPED_TRACE(arguments);
        const SimRun run = RunSim("", arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        const size_t end = run.output.find('\n');
        EXPECT_EQ(run.output.substr(0, end), WithFolder(c.firstLine, dir.str()));
        if (c.oneLine) {
            EXPECT_EQ(end + 1, run.output.size()) << run.output;
        }
    }
}

}  // namespace
