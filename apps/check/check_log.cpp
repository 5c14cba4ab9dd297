// The check's last section: the plug-in's own log of its last start-up in
// this folder, line by line, when there is one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/check/check_disk.h"
#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "core/host_game.h"
#include "core/startup_log.h"

std::optional<CheckSection> CheckLastLog() {
    const std::optional<std::vector<uint8_t>> bytes =
        ReadWholeFile(CheckNativePath(GamePath(StartupLogRelativePath)));
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t byte : *bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (byte != '\r') {
            line += char(byte);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return CheckSection{"Last start-up",
                        {{CheckMark::Ok,
                          "scripts\\jukelo.log, written by the plug-in at its last start-up here:",
                          lines,
                          {{"file", "scripts\\jukelo.log"}, {"lines", lines}}}}};
}
