#pragma once

// The installation check of "jukelo-sim check" and jukelo-check.exe: inspects
// an installation as the plug-in will see it and says, section by section,
// what will happen and what to fix. It only reads: nothing in the game folder
// is written.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The check itself, on a game folder that exists: prints the report (text,
// or JSON with `json`) under the heading "`program` GAME_DIR" and answers the
// exit code, 0 when the plug-in will run and 1 when a problem stops it.
int CheckInstallation(const char* program, const std::string& gameDir, const std::string& exeFile,
                      bool json);

enum class CheckMark { Ok, Warning, Problem };

// One finding. `details` are lines under it (a station's tracks); `facts`
// the same finding as values for the JSON report (may stay null).
struct CheckLine {
    CheckMark mark;
    std::string text;
    std::vector<std::string> details = {};
    nlohmann::ordered_json facts = nullptr;
};

struct CheckSection {
    std::string title;
    std::vector<CheckLine> lines;
};

// The sections. Each reads the game folder through the simulated host's OS
// layer, as the plug-in would; the host must be set up on the game folder.
CheckSection CheckHostExecutable(const std::string& gameDir, const std::string& exeFile);
CheckSection CheckPluginFiles(const std::string& gameDir);
CheckSection CheckDeviceArt();
CheckSection CheckStations();
CheckSection CheckSettings();
// The folders and files the plug-in writes: whether it can, and where
// Windows puts its writes when the game lies in a protected folder.
CheckSection CheckPluginWrites(const std::string& gameDir);

// The plug-in's log of its last start, and when that log, still of this
// installation, says the plug-in stayed off or stopped, why (for the verdict).
struct LastStart {
    CheckSection section;
    std::string stopped;  // empty when it ran or the log is of an earlier start
};
// None when the plug-in has written no log for the game folder.
std::optional<LastStart> CheckLastLog(const std::string& gameDir);
