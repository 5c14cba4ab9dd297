#pragma once

// The installation check of "jukelo-sim check" and jukelo-check.exe: inspects
// an installation as the plug-in will see it and says, section by section,
// what will happen and what to fix. It only reads: nothing in the game folder
// is written.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct CheckOptions {
    bool json = false;      // the report as JSON
    bool settings = false;  // list every setting's value even when the file is fine
    // How the game folder was found when it was not given and is not the
    // check's own ("the folder above the check's own"); said first.
    std::string found = "";
    // Off: as on a disk that keeps no short (8.3) names (the Linux check
    // only; on Windows the volume decides).
    bool shortNames = true;
};

// The check itself, on a game folder that exists: prints the report under the
// heading "`program` GAME_DIR" and answers the exit code, 0 when the plug-in
// will run and 1 when a problem stops it. The text report gives the problems
// first, then the warnings, then what is fine, and ends with each problem
// again in one line above the verdict, so that a window too small for the
// whole report still shows them.
int CheckInstallation(const char* program, const std::string& gameDir, const std::string& exeFile,
                      const CheckOptions& options);

enum class CheckMark { Ok, Warning, Problem };

// One finding. `details` are lines under it (a station's tracks); `facts`
// the same finding as values for the JSON report (may stay null).
struct CheckLine {
    CheckMark mark;
    std::string text;
    std::vector<std::string> details = {};
    nlohmann::ordered_json facts = nullptr;
    // Text, details and facts are UTF-8 already (names as the disk spells
    // them); otherwise they are the plug-in's Windows-1252.
    bool utf8 = false;
};

struct CheckSection {
    std::string title;
    std::vector<CheckLine> lines;
};

// The sections. Each reads the game folder through the simulated host's OS
// layer, as the plug-in would; the host must be set up on the game folder.
CheckSection CheckHostExecutable(const std::string& gameDir, const std::string& exeFile);
// Whether a file name is that of the check program itself (jukelo-check.exe,
// "jukelo-check (1).exe"), never taken for the game's program.
bool IsCheckProgramName(const std::string& name);
// Whether `folder` holds a program, not the check's own, that carries the
// mark of a release of the game.
bool HoldsMarkedProgram(const std::string& folder);
// Whether `folder` holds any program but the check's own.
bool HoldsGameProgram(const std::string& folder);
CheckSection CheckPluginFiles(const std::string& gameDir);
// Whether a plug-in loader lies in the game folder (apps/check/plugin_loader.h).
CheckSection CheckPluginLoader(const std::string& gameDir);
CheckSection CheckDeviceArt();
CheckSection CheckStations();
// The settings file the plug-in reads: scripts\jukelo.ini, or Windows' copy
// of it in the VirtualStore. The values of every setting are listed under the file's line when
// `listValues`, or when a line of the section is not ok; the JSON report's
// facts always hold them.
CheckSection CheckSettings(const std::string& gameDir, bool listValues);
// The folders and files the plug-in writes: whether it can, and where
// Windows puts its writes when the game lies in a protected folder.
CheckSection CheckPluginWrites(const std::string& gameDir);

// The plug-in's log of its last start, and when that log, still of this
// installation, says the plug-in stayed off or stopped, why (for the verdict).
struct LastStart {
    CheckSection section;
    std::string stopped;  // empty when it ran or the log is of an earlier start
    // The log's own words for why, which a line of another section may repeat
    // (the host's release refused): the same problem, not another.
    std::string reason;
};
// None when the plug-in has written no log for the game folder.
std::optional<LastStart> CheckLastLog(const std::string& gameDir);
