/*
 * Turns key lists and script text into ScriptEvent records and puts them in frame order. Both
 * parsers append to the caller's vector as they go, so events read before a bad entry stay in it
 * when they return false. They share the frame parser, splitter and trimmer here and look key
 * names up through KeyCodeFromName. Neither parser sorts, so the events may be out of frame order
 * until SortScript has run.
 */
#include "apps/jukelo-sim/preview/key_script.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/jukelo-sim/preview/key_names.h"

namespace {

// Takes plain digits only, so a sign or a space fails. Nine digits at most keep the value (up to
// 999999999) inside an int, with room for the `frame + 1` of ParseKeyList. `frame` is left alone
// on failure.
bool ParseFrame(const std::string& text, int& frame) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    frame = std::atoi(text.c_str());
    return true;
}

// Empty parts between separators are kept, but a trailing separator adds none: "a,,b," gives "a",
// "" and "b". ParseScriptText needs the empty parts to count its lines correctly.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

// Strips '\r' too, so lines ending in CR LF parse like those ending in LF.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool ParseKeyList(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    for (const std::string& rawEntry : Split(text, ',')) {
        const std::string entry = Trim(rawEntry);
        // Doubled or trailing commas are harmless.
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        int frame = 0;
        if (colon == std::string::npos || !ParseFrame(entry.substr(0, colon), frame)) {
            error = "bad key entry \"" + entry + "\" (expected FRAME:KEY)";
            return false;
        }
        const std::string keys = entry.substr(colon + 1);
        // A lone '+' is the keypad plus key, so "Ctrl++" would be ambiguous:
        // names are split on '+' only where a name stands on both sides.
        std::vector<std::string> names;
        std::string current;
        for (size_t i = 0; i < keys.size(); ++i) {
            // "Ctrl++" splits at the first '+', and the second, with `current` now empty, becomes
            // the name "+". In "Num+" the '+' is the last character, so it stays part of the name.
            if (keys[i] == '+' && !current.empty() && i + 1 < keys.size()) {
                names.push_back(current);
                current.clear();
            } else {
                current += keys[i];
            }
        }
        names.push_back(current);
        for (const std::string& name : names) {
            const int32_t code = KeyCodeFromName(name == "+" ? "num+" : Trim(name));
            if (code < 0) {
                error = "unknown key \"" + name + "\" in \"" + entry + "\"";
                return false;
            }
            // "10:Ctrl+L" appends down 10, up 11, down 10, up 11, which is why the list needs
            // sorting before it is played.
            events.push_back({frame, ScriptAction::KeyDown, code, {}});
            events.push_back({frame + 1, ScriptAction::KeyUp, code, {}});
        }
    }
    return true;
}

bool ParseScriptText(const std::string& text, std::vector<ScriptEvent>& events,
                     std::string& error) {
    int lineNumber = 0;
    for (const std::string& rawLine : Split(text, '\n')) {
        // Blank and comment lines count as well, so the number in the message matches the file.
        ++lineNumber;
        const std::string line = Trim(rawLine);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string frameText, verb, argument, extra;
        words >> frameText >> verb >> argument;
        int frame = 0;
        // Exactly three words are good here. A delete path with spaces has more, so the delete
        // branch comes first and sets `good` by its own test.
        bool good = ParseFrame(frameText, frame) && !argument.empty() && !(words >> extra);
        ScriptEvent event{frame, ScriptAction::KeyDown, 0, {}};
        if (ParseFrame(frameText, frame) && verb == "delete" && !argument.empty()) {
            // The path runs to the end of the line: folder and file names
            // may hold spaces.
            event.frame = frame;
            event.action = ScriptAction::Delete;
            // The frame text is all digits by now, so the first match of the verb is the verb
            // itself. The argument is not empty, so neither is the path, and `path[0]` below
            // exists.
            event.path = Trim(line.substr(line.find(verb) + verb.size()));
            // Any ".." refuses the path, even inside a name such as "a..b.mp3".
            good = event.path.find("..") == std::string::npos && event.path[0] != '/';
        } else if (good && (verb == "down" || verb == "up")) {
            event.action = verb == "down" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
            event.key = KeyCodeFromName(argument);
            good = event.key >= 0;
        } else if (good && verb == "pause" && (argument == "on" || argument == "off")) {
            event.action = argument == "on" ? ScriptAction::PauseOn : ScriptAction::PauseOff;
        } else {
            good = false;
        }
        if (!good) {
            error = "script line " + std::to_string(lineNumber) + ": \"" + line +
                    "\" (expected FRAME down|up KEY, FRAME pause on|off or FRAME delete PATH)";
            return false;
        }
        events.push_back(event);
    }
    return true;
}

bool LoadScriptFile(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseScriptText(text.str(), events, error);
}

// The sort must be stable: a key's down and up given for the same frame would otherwise be free to
// swap.
void SortScript(std::vector<ScriptEvent>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}
