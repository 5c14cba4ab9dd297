#pragma once

// Which folder the check looks at when it is started without one: a player
// double-clicks it wherever the zip was unpacked. It tries its own folder,
// then the folder above it (the zip unpacked into a folder of its own inside
// the game folder), then the folder it was started from.

#include <string>
#include <vector>

struct GameFolderSearch {
    std::string gameDir;              // the folder to check; empty when none is a game folder
    std::string how;                  // how it was found, for the report; empty for the own folder
    std::vector<std::string> looked;  // every folder looked at, in order
};

// `ownFolder` is where the check program lies, `currentFolder` where it was
// started from, both full paths. A game folder holds a program, not the
// check's own, that carries the mark of a release of the game; where none
// does, the check's own folder is taken when it holds any other program.
GameFolderSearch FindGameFolder(const std::string& ownFolder, const std::string& currentFolder);

// How a player starts jukelo-check.exe on the game folder.
inline constexpr const char* CheckExeStartAdvice =
    "put jukelo-check.exe into the game folder and start it there.";

// The report when no folder looked at is a game folder: what was looked at,
// and how to run the check on the game folder: `program` names the check as
// the player starts it, `howToStart` says how to start it there. Exit code
// 1, as for any problem found.
int ReportNoGameFolder(const char* program, const char* howToStart,
                       const GameFolderSearch& search, bool json);
