#pragma once

// How the plug-in's last start ended, read back from its start-up log by the
// same lines the plug-in writes (core/startup_log.h).

#include <string>
#include <string_view>
#include <vector>

enum class LogEnd { Unknown, Runs, StaysOff, Stopped };

struct LogOutcome {
    LogEnd end = LogEnd::Unknown;
    std::string reason;  // in the player's words, for StaysOff and Stopped
    std::string detail;  // the technical line under it; may be empty
};

// The log's lines, without line ends.
std::vector<std::string> LogLines(std::string_view text);

// The outcome of the last game the log tells of. Each copy of the plug-in in
// that game adds its own start, after an empty line: a stop noted anywhere
// decides (only a copy that ran can stop), then any copy that ran, then the
// last copy's reason for staying off.
LogOutcome ReadLogOutcome(const std::vector<std::string>& lines);
