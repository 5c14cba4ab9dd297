/*
 * Turns the start-up log's text into one outcome. LogLines cuts the text into lines;
 * ReadLogOutcome passes over them once, keeps a stop, a run and a reason for staying off apart,
 * and ranks the three after the last line, so it does not matter which kind came first.
 */
#include "apps/check/log_outcome.h"

#include "core/startup_log.h"

namespace {

bool StartsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

// The detail line under the reason at `at`, when there is one.
std::string DetailAfter(const std::vector<std::string>& lines, size_t at) {
    if (at + 1 < lines.size() && StartsWith(lines[at + 1], "  ")) return lines[at + 1].substr(2);
    return {};
}

}  // namespace

std::vector<std::string> LogLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without a line end still counts, while text that ends in one adds no empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

LogOutcome ReadLogOutcome(const std::vector<std::string>& lines) {
    const std::string_view stopped = StartupLogStoppedLead;
    const std::string_view off = StartupLogStaysOffLead;
    // Within a kind, a later match replaces the earlier one.
    LogOutcome stop, runs, lastOff;
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // "YYYY-MM-DD HH:MM:SS the plug-in stopped: ..."
        const size_t lead = line.find(stopped);
        // The lead must follow a space, and the line must not start with one, so an indented
        // detail line that quotes the lead is not taken for a stop.
        if (lead != std::string::npos && lead > 0 && line[lead - 1] == ' ' && line[0] != ' ') {
            stop = {LogEnd::Stopped, line.substr(lead + stopped.size()), DetailAfter(lines, at)};
        } else if (line == StartupLogRunsLine) {
            runs.end = LogEnd::Runs;
        } else if (StartsWith(line, off)) {
            lastOff = {LogEnd::StaysOff, line.substr(off.size()), DetailAfter(lines, at)};
        }
    }
    if (stop.end != LogEnd::Unknown) return stop;
    if (runs.end != LogEnd::Unknown) return runs;
    return lastOff;
}
