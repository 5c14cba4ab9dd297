#include "core/startup_log.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "core/release_refusal.h"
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

bool SameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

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

bool IsKnownSection(const char* name) {
    for (const SettingKey& key : SettingKeys)
        if (SameName(name, key.section)) return true;
    return false;
}

bool IsKnownKey(const char* section, const char* name) {
    for (const SettingKey& key : SettingKeys)
        if (SameName(section, key.section) && SameName(name, key.key)) return true;
    return false;
}

char* Trim(char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    size_t size = std::strlen(text);
    while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t' || text[size - 1] == '\r' ||
                        text[size - 1] == '\n'))
        text[--size] = '\0';
    return text;
}

// The lines of the settings file the profile reader never looks at: keys
// that are no setting and sections the plug-in does not have.
void LogPassedOverSettings(LogText& log) {
    std::FILE* file = PlatformOpenFile(GamePath(SettingsFileRelativePath), "rb");
    if (file == nullptr) {
        log.Line("settings: scripts\\jukelo.ini cannot be read: the defaults apply");
        return;
    }
    log.Line("settings: scripts\\jukelo.ini read");
    char section[128] = {};
    bool knownSection = false;
    int passedOver = 0;
    char buffer[512];
    // A file saved as UTF-16 is read by the profile functions in full but
    // has no lines this walk could tell apart.
    const int first = std::fgetc(file), second = std::fgetc(file);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
        std::fclose(file);
        return;
    }
    std::rewind(file);
    for (int number = 1; std::fgets(buffer, sizeof buffer, file) != nullptr; ++number) {
        char* text = Trim(buffer);
        if (number == 1 && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text = Trim(text + 3);
        if (*text == '\0' || *text == ';' || *text == '#') continue;
        const char* why = nullptr;
        if (*text == '[') {
            char* close = std::strchr(text, ']');
            if (close == nullptr) continue;
            const size_t size = size_t(close - text - 1);
            std::snprintf(section, sizeof section, "%.*s", int(size), text + 1);
            knownSection = IsKnownSection(section);
            if (!knownSection) why = "not a section of the plug-in";
        } else if (knownSection) {
            char name[128];
            const char* equals = std::strchr(text, '=');
            const size_t size = equals ? size_t(equals - text) : std::strlen(text);
            std::snprintf(name, sizeof name, "%.*s", int(size), text);
            if (!IsKnownKey(section, Trim(name))) why = "not a setting";
        }
        if (why == nullptr || ++passedOver > PassedOverShown) continue;
        log.Line("  passed over line %d: %s (%s)", number, text, why);
    }
    std::fclose(file);
    if (passedOver > PassedOverShown)
        log.Line("%d more settings lines passed over", passedOver - PassedOverShown);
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
    if (!StartStatus.active) {
        log.Line("%s%s", StartupLogStaysOffLead, StartStatus.reason);
        if (StartStatus.detail[0] != '\0') log.Line("  %s", StartStatus.detail);
        return log.length;
    }
    log.Line("%s", StartupLogRunsLine);
    LogStations(log);
    LogPassedOverSettings(log);
    LogDeviceArt(log);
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

// Adds the text below what the file holds, after an empty line when it holds
// something.
bool AppendTo(const char* path, const char* text, size_t length) {
    std::FILE* file = PlatformOpenFile(path, "ab");
    if (file == nullptr) return false;
    std::fseek(file, 0, SEEK_END);
    if (std::ftell(file) > 0) std::fwrite("\r\n", 1, 2, file);
    const bool complete = std::fwrite(text, 1, length, file) == length;
    return std::fclose(file) == 0 && complete;
}

// Replaces the file with the text. A log that cannot be written must not
// leave the last game's log standing as if it were this one's: that one goes
// where it may be removed.
bool Replace(const char* path, const char* text, size_t length) {
    std::FILE* file = PlatformOpenFile(path, "wb");
    if (file == nullptr) {
        PlatformDeleteFile(path);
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
    const char* path = GamePath(StartupLogRelativePath);
    if (path[0] == '\0') return;
    fileStarted = Replace(path, "", 0);
}

void WriteStartupLog() {
    static char text[StartupLogLimit];
    const size_t length = ComposeStartupLog(text);
    TakeStartupLogTurn();
    const char* path = GamePath(StartupLogRelativePath);
    if (path[0] == '\0') return;
    if (turn == LogTurn::FirstCopy && !fileStarted)
        written = Replace(path, text, length);
    else
        written = AppendTo(path, text, length);
    fileStarted = fileStarted || written;
}

void NoteStopInStartupLog() {
    if (!written) return;  // the start-up log still to come gives the reason
    char now[32];
    PlatformLocalDateTime(now, sizeof now);
    char text[3 * PluginStatusTextSize];
    int length = std::snprintf(text, sizeof text, "%s %s%s\r\n", now, StartupLogStoppedLead,
                               StartStatus.reason);
    if (length > 0 && StartStatus.detail[0] != '\0' && size_t(length) < sizeof text)
        length += std::snprintf(text + length, sizeof text - size_t(length), "  %s\r\n",
                                StartStatus.detail);
    if (length <= 0) return;
    std::FILE* file = PlatformOpenFile(GamePath(StartupLogRelativePath), "ab");
    if (file == nullptr) return;
    std::fwrite(text, 1, std::min(size_t(length), sizeof text - 1), file);
    std::fclose(file);
}

void ResetStartupLog() {
    turn = LogTurn::NotAsked;
    fileStarted = false;
    written = false;
}
