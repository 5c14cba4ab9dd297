/*
 * Binds the command line of the check to a CheckRequest and turns the parsed request into a run.
 * The parser writes through references into the request, so the request must outlive parsing, and
 * RunCheck comes after it. RunCheck settles on one game folder, given or searched for, and passes
 * back the status of whatever reported last: a usage failure, the missing-folder report or the
 * full check.
 */
#include "apps/check/check_command.h"

#include "apps/check/check_report.h"
#include "apps/check/game_folder_search.h"
#include "apps/command-line/command_line.h"

CLI::App* AddCheckCommand(CLI::App& app, CheckRequest& request) {
    CLI::App* check = app.add_subcommand(
        "check",
        "Says whether the plug-in will run in GAME_DIR and what to fix: the host program's "
        "release (the .exe there, or FILE), the plug-in file, the device art, the stations, the "
        "settings. Writes nothing into the folder.");
    check->add_option("GAME_DIR", request.gameDir,
                      "the game folder (without it: found as jukelo-check.exe finds it)");
    check->add_option("--as-if-in", request.asIfIn,
                      "without GAME_DIR: look for the game as jukelo-check.exe lying in FOLDER "
                      "would (its folder, the one above, then the current folder; default: the "
                      "current folder)");
    check->add_option("--exe", request.exeFile, "the host's program, when not in GAME_DIR");
    check->add_flag("--json", request.json, "the report as JSON");
    check->add_flag("--settings", request.settings,
                    "list every setting's value (shown anyway when the settings have a warning)");
    // The {false} is the value the flag stores when given, so shortNames goes from its default
    // true to false.
    check->add_flag("--no-short-names{false}", request.shortNames,
                    "as on a disk that keeps no short (8.3) names");
    check->footer("Exit codes: 0 the plug-in will run, 1 a problem stops it, 2 bad usage.");
    return check;
}

int RunCheck(const CLI::App& app, const CheckRequest& request) {
    std::string gameDir = request.gameDir;
    CheckOptions options{.json = request.json, .settings = request.settings};
    options.shortNames = request.shortNames;
    if (gameDir.empty()) {
        const std::string own = request.asIfIn.empty() ? "." : request.asIfIn;
        // A bad --as-if-in folder is refused before the search, so it isn't reported as a game
        // that was not found.
        const std::string problem = GameFolderProblem(own);
        if (!problem.empty()) return CommandFailure(app, problem);
        const GameFolderSearch search = FindGameFolder(own, ".");
        // Standing in for jukelo-check.exe, it gives that program's advice.
        if (search.gameDir.empty())
            return ReportNoGameFolder("jukelo-sim check",
                                      request.asIfIn.empty()
                                          ? "run the check with the game folder: jukelo-sim check "
                                            "GAME_DIR."
                                          : CheckExeStartAdvice,
                                      search, request.json);
        gameDir = search.gameDir;
        // Set only after a search; with GAME_DIR given, found keeps its default and --as-if-in is
        // not looked at.
        options.found = search.how;
    }
    // Both ways of getting the folder meet here, so a given GAME_DIR and a found one pass the same
    // test.
    const std::string problem = GameFolderProblem(gameDir);
    if (!problem.empty()) return CommandFailure(app, problem);
    return CheckInstallation("jukelo-sim check", gameDir, request.exeFile, options);
}
