#include "core/startup_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings.h"
#include "config/settings_lines.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "core/release_refusal.h"
#include "library/name_list.h"
#include "library/playlist_station.h"
#include "library/track_cache.h"
#include "library/track_record.h"
#include "library/track_scan.h"
#include "playback/host_music.h"

namespace {

constexpr int PassedOverShown = 20;
// How long the game's thread spent in the last graphics start-up.
uint32_t StartupThreadMs = 0;
constexpr char CutNote[] = "(the log stops here: it is kept under 16 KB)\r\n";

// Appends lines to the log's buffer; what does not fit is dropped whole and
// the cut is noted once at the end.
struct LogText {
    char* out;
    size_t length = 0;
    bool cut = false;
    // The whole log's bound, less what the start wrote of it before.
    size_t limit = StartupLogLimit;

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
        if (length + size > limit - (sizeof CutNote - 1)) {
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

// Why a listed .mp3 file is not a track, in the player's words.
const char* SkippedReason(const char* name, bool pathTooLong) {
    // Windows names hold no "?": one stands for a letter the code page lacks,
    // so the file was reachable only by a short name, and its disk keeps none.
    if (std::strchr(name, '?') != nullptr)
        return "its name has letters outside the Western code page and its disk keeps no short "
               "name for it";
    if (pathTooLong) return "its path is too long";
    return "the sound library cannot stream it";
}

// The .mp3 files of each station that did not become tracks. The scan of
// this start noted every listed file, whether it became a track, in listing
// order; where it could not, the folder is listed again and compared with the
// track list, which keeps the files in the order the folder lists them, so
// one walk of both finds the files the list lacks.
void LogStations(LogText& log) {
    int skipped = 0;
    const auto note = [&](const char* name, bool pathTooLong) {
        if (++skipped > StartupLogSkippedShown) return;
        log.Line("  skipped %s: %s", name, SkippedReason(name, pathTooLong));
    };
    for (int32_t s = 0; s < Player.folderCount && s < MaxFolderStations; ++s) {
        const FolderStation& station = Player.stations[s];
        log.Line("station %d \"%s\": %d track%s", int(s + 1), station.name ? station.name : "",
                 int(station.trackCount), station.trackCount == 1 ? "" : "s");
        if (station.path == nullptr) continue;
        if (station.playlist) {
            char file[PlatformMaxPath + 8];
            char notice[PlatformMaxPath + 160];
            PlaylistFileName(station, file, sizeof file);
            PlaylistFileNotice(file, station.playlistWalk, notice, sizeof notice);
            if (notice[0] != '\0') log.Line("  %s", notice);
        }
        if (StationEntriesComplete(s)) {
            size_t at = 0;
            CachedTrack entry;
            while (NextStationEntry(s, &at, &entry)) {
                if (entry.opened) continue;
                char name[TrackCacheMaxName + 1];
                std::memcpy(name, entry.name.bytes, entry.name.length);
                name[entry.name.length] = '\0';
                note(name, entry.pathTooLong);
            }
            continue;
        }
        NameList files = ListFilesWithExtension(station.path, ".mp3");
        const TrackRecord* track = station.firstTrack;
        for (int32_t i = 0; i < files.count; ++i) {
            const EntryName& file = files.names[i];
            const char* hostName = TrackFileName(station.path, file);
            if (track != nullptr && hostName != nullptr &&
                std::strcmp(FileNameOf(track->path), hostName) == 0) {
                track = track->next;
                continue;
            }
            note(file.text, hostName == nullptr);
        }
        FreeNameList(files);
    }
    if (skipped > StartupLogSkippedShown)
        log.Line("%d more skipped files not listed", skipped - StartupLogSkippedShown);
}

// What the scan of this start took from the track cache and what it opened.
void LogTrackCache(LogText& log) {
    const TrackCacheCounts& counts = TrackCacheStartCounts();
    const char* state = "";
    switch (counts.load) {
        case TrackCacheLoad::Off:
            state = " (cache off: TRACK_CACHE=0)";
            break;
        case TrackCacheLoad::Missing:
            state = " (no cache yet: it is written now)";
            break;
        case TrackCacheLoad::Refused:
            state =
                " (scripts\\jukelo.cache was damaged, of another version or for another "
                "game folder: it is written afresh)";
            break;
        case TrackCacheLoad::Read:
            break;
    }
    log.Line("scan: %d track%s from the cache, %d file%s scanned, %u ms beside the game; "
             "start-up %u ms on the game's thread%s",
             int(counts.tracksFromCache), counts.tracksFromCache == 1 ? "" : "s",
             int(counts.filesScanned), counts.filesScanned == 1 ? "" : "s", unsigned(counts.scanMs),
             unsigned(StartupThreadMs), state);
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
                     line.text, longer ? "..." : "", PassedOverReason(line, reason, sizeof reason));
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

// The lines every log starts with: the version, the date, the game folder
// and the host's release. False when the plug-in stays off, whose reason
// follows then.
bool LogHead(LogText& log) {
    log.Line("Jukelo %s", JUKELO_VERSION);
    char now[32];
    PlatformLocalDateTime(now, sizeof now);
    log.Line("started: %s", now);
    const char* folder = GamePath("");
    log.Line("game folder: %s", folder[0] != '\0' ? folder : "(unknown)");
    const int32_t release = HostRelease();
    const char* known = HostReleaseName(release);
    if (known != nullptr)
        log.Line("host release: %d (the game's %s)", int(release), known);
    else
        log.Line("host release: none the plug-in knows");
    return StartStatus.active;
}

}  // namespace

namespace {

// What a running plug-in says before its stations: that it runs, and how it
// holds the host's music where that needs a word.
void LogRuns(LogText& log) {
    log.Line("%s", StartupLogRunsLine);
    // Only the older way needs a word: it can leave the game's radio silent.
    if (Player.musicHold == HostMusicHold::ByItsFirstByte) {
        char music[PluginStatusTextSize];
        DescribeHostMusicHold(music, sizeof music);
        log.Line("%s", music);
    }
}

// What a running plug-in says once its stations are scanned.
void LogAfterScan(LogText& log) {
    LogStations(log);
    LogTrackCache(log);
    LogPassedOverSettings(log);
    LogDeviceArt(log);
}

// The start's log was begun before the scan (WriteStartupLogHead): only what
// follows the scan is still to come.
bool headWritten = false;
// The bytes the head and the worker's lines took of the log's bound.
size_t headBytes = 0;

}  // namespace

size_t ComposeStartupLog(char* out) {
    LogText log{out};
    if (!LogHead(log)) {
        log.Line("%s%s", StartupLogStaysOffLead, StartStatus.reason);
        if (StartStatus.detail[0] != '\0') log.Line("  %s", StartStatus.detail);
        if (StopGiveBack.stopped) {
            char given[3 * PluginStatusTextSize];
            DescribeGiveBack(given, sizeof given);
            log.Line("%s", given);
        }
        return log.length;
    }
    LogRuns(log);
    LogAfterScan(log);
    return log.length;
}

namespace {

// Every copy of the plug-in in a process writes to the one log: the first
// copy empties it at its load, and from then on every copy adds below what is
// there, so no copy's cause is written over by another's and no log of an
// earlier game stands as this one's.
enum class LogTurn : uint8_t { NotAsked, FirstCopy, LaterCopy };
LogTurn turn = LogTurn::NotAsked;
// The log file belongs to this game: emptied by this copy, or written over.
bool fileStarted = false;
// This copy's start-up log is on the disk, so a later stop is added to it.
bool written = false;

// The log is opened by the game folder's full name: also where no 8-bit path
// reaches the folder, the log says so.

// Adds the text below what the file holds, after an empty line when it holds
// something and the text starts a section of its own.
bool AppendTo(const char* relative, const char* text, size_t length, bool ownSection = true) {
    std::FILE* file = PlatformOpenGameFile(relative, "ab");
    if (file == nullptr) return false;
    std::fseek(file, 0, SEEK_END);
    if (ownSection && std::ftell(file) > 0) std::fwrite("\r\n", 1, 2, file);
    const bool complete = std::fwrite(text, 1, length, file) == length;
    return std::fclose(file) == 0 && complete;
}

// Replaces the file with the text. A log that cannot be written must not
// leave the last game's log standing as if it were this one's: that one goes
// where it may be removed.
bool Replace(const char* relative, const char* text, size_t length) {
    std::FILE* file = PlatformOpenGameFile(relative, "wb");
    if (file == nullptr) {
        const char* path = GamePath(relative);
        if (path[0] != '\0') PlatformDeleteFile(path);
        return false;
    }
    const bool complete = std::fwrite(text, 1, length, file) == length;
    return std::fclose(file) == 0 && complete;
}

}  // namespace

void TakeStartupLogTurn() {
    if (turn == LogTurn::NotAsked)
        turn = PlatformFirstCopyInProcess() ? LogTurn::FirstCopy : LogTurn::LaterCopy;
}

void StartStartupLog() {
    TakeStartupLogTurn();
    if (turn != LogTurn::FirstCopy || fileStarted) return;
    fileStarted = Replace(StartupLogRelativePath, "", 0);
}

void WriteStartupLogHead() {
    static char text[StartupLogLimit + 1];
    LogText log{text};
    if (!LogHead(log)) return;
    LogRuns(log);
    log.Line("scan: reading the stations beside the game");
    text[log.length] = '\0';
    TakeStartupLogTurn();
    if (turn == LogTurn::FirstCopy && !fileStarted)
        written = Replace(StartupLogRelativePath, text, log.length);
    else
        written = AppendTo(StartupLogRelativePath, text, log.length);
    fileStarted = fileStarted || written;
    headWritten = written;
    headBytes = log.length;
}

void NoteStationScanInStartupLog(int32_t index, const char* name) {
    if (!headWritten) return;
    std::FILE* file = PlatformOpenGameFile(StartupLogRelativePath, "ab");
    if (file == nullptr) return;
    // Counted against the bound of the whole log.
    const int written = std::fprintf(file, "scan: reading station %d \"%s\"\r\n",
                                     int(index + 1), name != nullptr ? name : "");
    std::fclose(file);
    if (written > 0) headBytes += size_t(written);
}

void WriteStartupLog() {
    static char text[StartupLogLimit + 1];
    size_t length = 0;
    if (headWritten) {
        LogText log{text};
        // Ten stations' lines and the head leave well over half of the bound.
        log.limit = headBytes < StartupLogLimit / 2 ? StartupLogLimit - headBytes
                                                    : StartupLogLimit / 2;
        LogAfterScan(log);
        length = log.length;
    } else {
        length = ComposeStartupLog(text);
    }
    text[length] = '\0';
    TakeStartupLogTurn();
    if (headWritten)
        written = AppendTo(StartupLogRelativePath, text, length, false) || written;
    else if (turn == LogTurn::FirstCopy && !fileStarted)
        written = Replace(StartupLogRelativePath, text, length);
    else
        written = AppendTo(StartupLogRelativePath, text, length);
    headWritten = false;
    fileStarted = fileStarted || written;
    // A folder that takes no log (read-only, or a name the system cannot
    // open) must not leave the player with nothing: a debug viewer shows it.
    if (!written) PlatformDebugText(text);
}

void NoteStopInStartupLog() {
    if (!written) return;  // the start-up log still to come gives the reason
    char now[32];
    PlatformLocalDateTime(now, sizeof now);
    char given[3 * PluginStatusTextSize];
    DescribeGiveBack(given, sizeof given);
    char text[7 * PluginStatusTextSize];
    int length = std::snprintf(text, sizeof text, "%s %s%s\r\n", now, StartupLogStoppedLead,
                               StartStatus.reason);
    if (length > 0 && StartStatus.detail[0] != '\0' && size_t(length) < sizeof text)
        length += std::snprintf(text + length, sizeof text - size_t(length), "  %s\r\n",
                                StartStatus.detail);
    // The last line: what the stop gave back and what it could not.
    if (length > 0 && size_t(length) < sizeof text)
        length += std::snprintf(text + length, sizeof text - size_t(length), "%s\r\n", given);
    if (length <= 0) return;
    std::FILE* file = PlatformOpenGameFile(StartupLogRelativePath, "ab");
    if (file == nullptr) return;
    std::fwrite(text, 1, std::min(size_t(length), sizeof text - 1), file);
    std::fclose(file);
}

void NoteInStartupLog(const char* line) {
    if (!written) return;
    char now[32];
    PlatformLocalDateTime(now, sizeof now);
    std::FILE* file = PlatformOpenGameFile(StartupLogRelativePath, "ab");
    if (file == nullptr) return;
    std::fprintf(file, "%s %s\r\n", now, line);
    std::fclose(file);
}

void ResetStartupLog() {
    turn = LogTurn::NotAsked;
    fileStarted = false;
    written = false;
    headWritten = false;
    headBytes = 0;
    StartupThreadMs = 0;
}

void NoteStartupThreadTime(uint32_t ms) { StartupThreadMs = ms; }
