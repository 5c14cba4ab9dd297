// jukelo-check.exe: the installation check for players on Windows, the same
// check as "jukelo-sim check", run on the real Windows file functions. It
// reads only. Without a folder it checks the folder it lies in, so a player
// can drop it into the game folder and start it; started by a double click
// it keeps its window open until Enter is pressed.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "apps/check/check_report.h"
#include "apps/check/game_folder_search.h"

namespace {

constexpr const char* Usage =
    "usage: jukelo-check [GAME_DIR] [--json] [--settings]\n"
    "Says whether the Jukelo plug-in will run in GAME_DIR and what to fix. Without\n"
    "GAME_DIR it looks in the folder jukelo-check.exe is in, then in the one above\n"
    "it, then in the folder it was started from. --settings lists every setting's\n"
    "value. Exit code 0: it will run; 1: a problem stops it (or GAME_DIR is no\n"
    "folder); 2: bad usage. Writes nothing.\n";

std::string OwnFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return ".";
    std::string folder(path, length);
    const size_t separator = folder.find_last_of("\\/");
    return separator == std::string::npos ? "." : folder.substr(0, separator);
}

// A console of its own means the program was started from Explorer: its
// window would close with the report before anyone could read it.
bool OwnsItsConsole() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

int Finish(int code) {
    if (OwnsItsConsole()) {
        std::printf("\nPress Enter to close this window.\n");
        std::fflush(stdout);
        std::getchar();
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string gameDir;
    CheckOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "/?") == 0) {
            std::printf("%s", Usage);
            return Finish(0);
        }
        if (std::strcmp(argv[i], "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(argv[i], "--settings") == 0) {
            options.settings = true;
        } else if (argv[i][0] == '-' || !gameDir.empty()) {
            std::fprintf(stderr, "jukelo-check: unexpected argument %s (see --help)\n", argv[i]);
            return Finish(2);
        } else {
            gameDir = argv[i];
        }
    }
    if (gameDir.empty()) {
        const GameFolderSearch search = FindGameFolder(OwnFolder(), ".");
        if (search.gameDir.empty())
            return Finish(
                ReportNoGameFolder("jukelo-check", CheckExeStartAdvice, search, options.json));
        gameDir = search.gameDir;
        options.found = search.how;
    }
    const DWORD attributes = GetFileAttributesA(gameDir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // A problem found, as in every command: bad usage alone exits 2.
        std::fprintf(stderr, "jukelo-check: %s is not a folder\n", gameDir.c_str());
        return Finish(1);
    }
    return Finish(CheckInstallation("jukelo-check", gameDir, "", options));
}
