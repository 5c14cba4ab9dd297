// The check's last section: the plug-in's own log of its last start-up in
// this folder, line by line, when there is one, and what it says of that
// start: a log that says the plug-in stayed off or stopped decides the
// verdict, unless the installation has changed since it was written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/check/check_disk.h"
#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "apps/check/log_outcome.h"
#include "apps/check/plugin_places.h"
#include "config/ini_settings.h"
#include "core/host_game.h"
#include "core/startup_log.h"

namespace {

struct PlacedFile {
    std::string path;   // this machine's path
    std::string shown;  // as the player finds it
};

// The log and the settings file the plug-in uses: in the game folder's
// scripts\, or in the VirtualStore where Windows keeps them instead.
struct PluginWrites {
    PlacedFile log, settings;
};

PluginWrites FindPluginWrites(const std::string& gameDir) {
    PluginWrites writes{
        {CheckNativePath(GamePath(StartupLogRelativePath)), "scripts\\jukelo.log"},
        {CheckNativePath(GamePath(SettingsFileRelativePath)), "scripts\\jukelo.ini"}};
    const std::optional<std::string> store = CheckVirtualStoreOf(CheckFullPath(gameDir));
    if (!store) return writes;
    const std::string scripts = JoinPath(*store, "scripts");
    const PlacedFile storeLog{JoinPath(scripts, "jukelo.log"), JoinPath(scripts, "jukelo.log")};
    const PlacedFile storeSettings{JoinPath(scripts, "jukelo.ini"),
                                   JoinPath(scripts, "jukelo.ini")};
    // The host reads its redirected files first, so a copy there is the one
    // in use; of two logs the later one is the last start's.
    const std::optional<int64_t> here = CheckWriteTime(writes.log.path);
    const std::optional<int64_t> there = CheckWriteTime(storeLog.path);
    if (there && CheckIsPlainFile(storeLog.path) && (!here || *there > *here))
        writes.log = storeLog;
    if (CheckIsPlainFile(storeSettings.path)) writes.settings = storeSettings;
    return writes;
}

// The first file of the installation put in place after the log was written,
// as the player would name it; none when the log is the latest.
std::optional<std::string> ChangedSince(const std::string& gameDir, const PluginWrites& writes,
                                        int64_t logWritten) {
    std::vector<PlacedFile> files;
    for (const PluginCopy& copy : FindPluginCopies(gameDir))
        files.push_back({copy.path, copy.where});
    files.push_back(writes.settings);
    for (const PlacedFile& file : files) {
        const std::optional<int64_t> placed = CheckPlacedTime(file.path);
        if (placed && *placed > logWritten) return file.shown;
    }
    return std::nullopt;
}

nlohmann::ordered_json OutcomeName(LogEnd end) {
    switch (end) {
        case LogEnd::Runs:
            return "runs";
        case LogEnd::StaysOff:
            return "staysOff";
        case LogEnd::Stopped:
            return "stopped";
        case LogEnd::Unknown:
            break;
    }
    return nullptr;  // a log of an older plug-in, which did not say
}

}  // namespace

std::optional<LastStart> CheckLastLog(const std::string& gameDir) {
    const PluginWrites writes = FindPluginWrites(gameDir);
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(writes.log.path);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines =
        LogLines({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    const LogOutcome outcome = ReadLogOutcome(lines);
    const std::optional<int64_t> written = CheckWriteTime(writes.log.path);
    const std::optional<std::string> changed =
        written ? ChangedSince(gameDir, writes, *written) : std::nullopt;
    const std::string& shown = writes.log.shown;

    const bool off = outcome.end == LogEnd::StaysOff || outcome.end == LogEnd::Stopped;
    const std::string what = outcome.end == LogEnd::StaysOff
                                 ? "the plug-in stayed off: "
                                 : "the plug-in stopped while the game ran: ";
    const std::string happened = "at its last start here " + what;
    LastStart last;
    nlohmann::ordered_json facts = {
        {"file", shown},
        {"outcome", OutcomeName(outcome.end)},
        {"reason", off ? nlohmann::ordered_json(outcome.reason) : nullptr},
        {"earlierStart", changed.has_value()},
        {"lines", lines}};
    CheckLine line{CheckMark::Ok,
                   shown + ", written by the plug-in at its last start-up here:", lines, facts};
    if (changed) {
        // The files changed since: the log tells of another installation.
        line.mark = off ? CheckMark::Warning : CheckMark::Ok;
        line.text = shown + " is older than " + *changed + ": it belongs to an earlier start" +
                    (off ? ", when " + what + outcome.reason : std::string()) +
                    " (start the game once to see how this installation does)";
    } else if (off) {
        line.mark = CheckMark::Problem;
        line.text = shown + ": " + happened + outcome.reason;
        last.stopped = happened + outcome.reason;
        last.reason = outcome.reason;
    }
    last.section = CheckSection{"Last start-up", {line}};
    return last;
}
