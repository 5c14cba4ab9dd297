#pragma once

// Scripted input for headless runs: keys going down and up, the host's pause
// and files of the game folder taken away, each at a frame number.

#include <cstdint>
#include <string>
#include <vector>

enum class ScriptAction : uint8_t { KeyDown, KeyUp, PauseOn, PauseOff, Delete };

struct ScriptEvent {
    int frame = 0;
    ScriptAction action = ScriptAction::KeyDown;
    int32_t key = 0;   // virtual-key code of KeyDown and KeyUp
    std::string path;  // of Delete: a file or folder inside the game folder
};

// "FRAME:KEY,FRAME:KEY+KEY,...": each key goes down at FRAME and up at the
// next frame. Appends to `events`; false with `error` set on a bad entry.
bool ParseKeyList(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Lines "FRAME down KEY", "FRAME up KEY", "FRAME pause on|off" and "FRAME
// delete PATH" (PATH relative to the game folder, to the end of the line, with
// '/' between folders; a folder goes with all it holds); blank lines and
// lines starting with '#' are skipped. Appends; false with `error` set (naming
// the line) on a bad line or an unreadable file.
bool ParseScriptText(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);
bool LoadScriptFile(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

// Orders the events by frame, keeping the given order within a frame.
void SortScript(std::vector<ScriptEvent>& events);
