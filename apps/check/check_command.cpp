#include "apps/check/check_command.h"

#include "apps/check/check_report.h"
#include "apps/command-line/command_line.h"

CLI::App* AddCheckCommand(CLI::App& app, CheckRequest& request) {
    CLI::App* check = app.add_subcommand(
        "check",
        "Says whether the plug-in will run in GAME_DIR and what to fix: the host program's "
        "release (the .exe there, or FILE), the plug-in file, the device art, the stations, the "
        "settings. Writes nothing into the folder.");
    check->add_option("GAME_DIR", request.gameDir, "the game folder")->required();
    check->add_option("--exe", request.exeFile, "the host's program, when not in GAME_DIR");
    check->add_flag("--json", request.json, "the report as JSON");
    check->footer("Exit codes: 0 the plug-in will run, 1 a problem stops it, 2 bad usage.");
    return check;
}

int RunCheck(const CLI::App& app, const CheckRequest& request) {
    const std::string& gameDir = request.gameDir;
    const std::string& exeFile = request.exeFile;
    const bool json = request.json;
    const std::string problem = GameFolderProblem(gameDir);
    if (!problem.empty()) return CommandFailure(app, problem);
    return CheckInstallation("jukelo-sim check", gameDir, exeFile, json);
}
