#include "core/startup_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings_lines.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "library/name_list.h"
#include "library/track_record.h"
#include "library/track_scan.h"

namespace {

constexpr int PassedOverShown = 20;
constexpr char CutNote[] = "(the log stops here: it is kept under 16 KB)\r\n";

// Appends lines to the log's buffer; what does not fit is dropped whole and
// the cut is noted once at the end.
struct LogText {
    char* out;
    size_t length = 0;
    bool cut = false;

    void Line(const char* format, ...) {
        if (cut) return;
        char line[600];
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(line, sizeof line - 2, format, arguments);
        va_end(arguments);
        if (written < 0) return;
        size_t size = std::strlen(line);
        line[size++] = '\r';  // a text for Notepad
        line[size++] = '\n';
        if (length + size > StartupLogLimit - (sizeof CutNote - 1)) {
            cut = true;
            std::memcpy(out + length, CutNote, sizeof CutNote - 1);
            length += sizeof CutNote - 1;
            return;
        }
        std::memcpy(out + length, line, size);
        length += size;
    }
};

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at)
        if (*at == '\\' || *at == '/') name = at + 1;
    return name;
}

// The .mp3 files of each station that did not become tracks. The scan adds
// tracks in the order the folder lists its files, so one walk of both finds
// them; a file that cannot be streamed, or whose path does not fit, is the
// one the list lacks.
void LogStations(LogText& log) {
    int skipped = 0;
    for (int32_t s = 0; s < Player.folderCount && s < MaxFolderStations; ++s) {
        const FolderStation& station = Player.stations[s];
        log.Line("station %d \"%s\": %d track%s", int(s + 1), station.name ? station.name : "",
                 int(station.trackCount), station.trackCount == 1 ? "" : "s");
        if (station.path == nullptr) continue;
        NameList files = ListFilesWithExtension(station.path, ".mp3");
        const TrackRecord* track = station.firstTrack;
        for (int32_t i = 0; i < files.count; ++i) {
            const char* name = files.names[i].text;
            if (track != nullptr && std::strcmp(FileNameOf(track->path), name) == 0) {
                track = track->next;
                continue;
            }
            if (++skipped > StartupLogSkippedShown) continue;
            log.Line("  skipped %s: %s", name,
                     !TrackPathFits(station.path, name) ? "its path is too long"
                     : std::strchr(name, '?') != nullptr
                         ? "its name has letters outside the Western code page"
                         : "the sound library cannot stream it");
        }
        FreeNameList(files);
    }
    if (skipped > StartupLogSkippedShown)
        log.Line("%d more skipped files not listed", skipped - StartupLogSkippedShown);
}

// Why the reader passes over a line of the settings file, in the player's words.
const char* PassedOverReason(const SettingsLine& line, char* out, size_t size) {
    switch (line.kind) {
        case SettingsLineKind::SettingWithoutValue:
            return "no \"=\": the default applies";
        case SettingsLineKind::RepeatedKey:
            std::snprintf(out, size, "given again: line %u is the one read",
                          unsigned(line.firstNumber));
            return out;
        case SettingsLineKind::UnknownKey:
            return "not a setting";
        case SettingsLineKind::UnknownSection:
            return "not a section of the plug-in";
        case SettingsLineKind::RepeatedSection:
            return "a section given again: only the first is read, nothing under this one";
        case SettingsLineKind::AboveSections:
            return "above any section: not read";
        case SettingsLineKind::UnclosedSection:
            return "no closing bracket: not a section";
        case SettingsLineKind::MarkedSection:
            return "hidden by the byte-order mark in front of it: not a section to the game";
        default:
            return "";
    }
}

// The start of a line is enough to find it in the file; a long one is cut.
constexpr int ShownLineText = 256;

struct PassedOverLines {
    LogText* log;
    const SettingsLineWalk* walk;
    int count = 0;
};

void LogPassedOverLine(const SettingsLine& line, void* context) {
    auto& passed = *static_cast<PassedOverLines*>(context);
    if (line.kind == SettingsLineKind::MarkedSection && passed.walk->markHidesSection)
        passed.log->Line(
            "settings: the file is saved as UTF-8 with a byte-order mark, which hides its first "
            "section [%s] from the game: the settings in it keep their defaults. To fix it, save "
            "the file as ANSI (in Notepad: Save As, Encoding ANSI)",
            passed.walk->hiddenSection);
    if (!IsReportedSettingsLine(line.kind) || ++passed.count > PassedOverShown) return;
    const bool longer = line.cut || std::strlen(line.text) > size_t(ShownLineText);
    char reason[64];
    passed.log->Line("  passed over line %u: %.*s%s (%s)", unsigned(line.number), ShownLineText,
                     line.text, longer ? "..." : "",
                     PassedOverReason(line, reason, sizeof reason));
}

// The lines of the settings file the profile reader passes over, as the one
// judge of those lines tells them (the installation check reports the same),
// read in small pieces: a line of any length is one line.
void LogPassedOverSettings(LogText& log) {
    std::FILE* file = PlatformOpenFile(GamePath(SettingsFileRelativePath), "rb");
    if (file == nullptr) {
        log.Line("settings: scripts\\jukelo.ini cannot be read: the defaults apply");
        return;
    }
    log.Line("settings: scripts\\jukelo.ini read");
    SettingsLineWalk walk;
    PassedOverLines passed{&log, &walk};
    StartSettingsLines(walk, LogPassedOverLine, &passed);
    WalkSettingsLines(file, walk);
    std::fclose(file);
    if (passed.count > PassedOverShown)
        log.Line("%d more settings lines passed over", passed.count - PassedOverShown);
}

void LogDeviceArt(LogText& log) {
    if (Player.textureDictionary == nullptr)
        log.Line("device art: models\\jukelo_iii.txd did not load: the texts show without it");
    else if (Player.deviceSprite.texture == nullptr)
        log.Line("device art: models\\jukelo_iii.txd holds no jk_2001: the texts show without it");
    else
        log.Line("device art: loaded");
}

}  // namespace

size_t ComposeStartupLog(char* out) {
    LogText log{out};
    log.Line("Jukelo %s", JUKELO_VERSION);
    const int32_t release = HostRelease();
    if (release != 0)
        log.Line("host release: %d", int(release));
    else
        log.Line("host release: none the plug-in knows");
    if (!StartStatus.active) {
        log.Line("the plug-in stays off: %s", StartStatus.reason);
        return log.length;
    }
    log.Line("the plug-in runs");
    LogStations(log);
    LogPassedOverSettings(log);
    LogDeviceArt(log);
    return log.length;
}

void WriteStartupLog() {
    static char text[StartupLogLimit];
    const size_t length = ComposeStartupLog(text);
    std::FILE* file = PlatformOpenFile(GamePath(StartupLogRelativePath), "wb");
    if (file == nullptr) return;  // a folder it cannot write: no log, nothing else changes
    std::fwrite(text, 1, length, file);
    std::fclose(file);
}
