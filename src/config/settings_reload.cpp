#include "config/settings_reload.h"

#include <cstdio>

#include "config/file_digest.h"
#include "config/ini_settings.h"
#include "config/settings_lines.h"
#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/platform.h"

namespace {

struct SettingsWatch {
    char path[PlatformMaxPath + 1] = {};
    // The file as last looked at: when, whether it was there, and its stamp.
    bool looked = false;
    uint32_t lookTick = 0;
    bool present = false;
    PlatformFileStamp stamp = {};
    // A read of a changed file that waits for a second read to agree.
    bool pending = false;
    FileDigest pendingDigest;
    // A change whose file could not be read (no free handle; on Windows an
    // editor or a sync program holding it without sharing): the stamp was
    // noted, so the change is kept here and the next look reads again.
    bool unread = false;
};

SettingsWatch Watch;

// The settings file's full path, built once: frames look at it by this copy.
const char* WatchedPath() {
    if (Watch.path[0] == '\0')
        std::snprintf(Watch.path, sizeof Watch.path, "%s", GamePath(SettingsFileRelativePath));
    return Watch.path;
}

bool SameStamp(const PlatformFileStamp& a, const PlatformFileStamp& b) {
    return a.size == b.size && a.writeTime == b.writeTime;
}

// What one read of the file found: its digest, and whether a UTF-8 mark in
// front of its first line hides a section of the plug-in from the profile
// reader (config/settings_lines.h).
struct SettingsFileRead {
    FileDigest digest;
    bool markHidesSection = false;
};

bool ReadSettingsFile(SettingsFileRead* read) {
    SettingsLineWalk lines;
    StartSettingsLines(lines, nullptr, nullptr);
    if (!ReadFileDigest(WatchedPath(), &read->digest, &lines)) return false;
    EndSettingsLines(lines);
    read->markHidesSection = lines.markHidesSection;
    return true;
}

enum class Take {
    Taken,    // the settings are the file's now
    Refused,  // the file is not taken as it stands: wait for its next change
    Changed,  // written to while its keys were read: `after` waits for its second read
    Unread,   // a read failed: try again at the next look
};

// Reads the settings from the file whose bytes gave `expected`, and keeps
// them only when the file still gives those bytes afterwards (nothing wrote
// to it while its keys were read, one open each) and is not empty. Otherwise
// the settings are as before. `after` gets the digest read after the keys.
Take TakeSettledFile(const SettingsFileRead& expected, FileDigest* after) {
    if (expected.digest.size == 0) return Take::Refused;  // an emptied file, not a wish for defaults
    // An editor that saves "as UTF-8" puts a mark in front of the first line,
    // and the profile reader then loses the section that line opens: taking
    // the file would put those settings back to their defaults, the reload
    // key among them. The settings stay until the file is saved without it.
    if (expected.markHidesSection) return Take::Refused;
    const SettingsRecord before = Settings;
    const bool read = ReadSettingsIfPresent();
    const bool readAfter = ReadFileDigest(WatchedPath(), after);
    if (read && readAfter && *after == expected.digest) return Take::Taken;
    Settings = before;
    if (!readAfter || *after == expected.digest) return Take::Unread;
    return Take::Changed;
}

// The file as it is now, looked at now.
void Look() {
    Watch.looked = true;
    Watch.lookTick = PlatformTickCount();
    Watch.present = PlatformGetFileStamp(WatchedPath(), &Watch.stamp);
}

}  // namespace

void NoteSettingsFileLoaded() {
    Watch = SettingsWatch{};
    Look();
}

void ResetSettingsWatch() { Watch = SettingsWatch{}; }

bool ReloadSettingsNow() {
    SettingsFileRead first;
    if (!ReadSettingsFile(&first)) return false;
    FileDigest after;
    if (TakeSettledFile(first, &after) != Take::Taken) return false;
    Look();
    Watch.pending = false;
    Watch.unread = false;
    return true;
}

void ReloadSettingsWhenChanged() {
    // A read waiting for its second read is answered in the next frame,
    // whatever the interval.
    const uint32_t now = PlatformTickCount();
    if (!Watch.pending && Watch.looked && now - Watch.lookTick < SettingsLookIntervalMs) return;
    const bool lookedBefore = Watch.looked;
    const bool wasPresent = Watch.present;
    const PlatformFileStamp before = Watch.stamp;
    Look();
    const bool present = Watch.present;
    const bool changed =
        !lookedBefore || present != wasPresent || (present && !SameStamp(Watch.stamp, before));
    if (!changed && !Watch.pending && !Watch.unread) return;

    // A file gone in the middle of a save is not written with defaults
    // beside the editor's: the settings stay until it is back.
    if (!present) {
        Watch.pending = false;
        Watch.unread = false;
        return;
    }
    // A read that fails leaves the change pending rather than dropping it:
    // its stamp is already noted, so no later look would see it again.
    SettingsFileRead read;
    Watch.unread = !ReadSettingsFile(&read);
    if (Watch.unread) {
        Watch.pending = false;
        return;
    }
    if (!Watch.pending || !(read.digest == Watch.pendingDigest)) {
        Watch.pending = true;
        Watch.pendingDigest = read.digest;
        return;
    }
    // The same bytes a frame apart: the save is over. When the file was
    // written to while its keys were read, the new bytes wait for their
    // second read in turn.
    FileDigest after;
    const Take take = TakeSettledFile(read, &after);
    Watch.pending = take == Take::Changed && after.size != 0;
    Watch.pendingDigest = after;
    Watch.unread = take == Take::Unread;
}

void LoadSettings() {
    if (!ReadSettingsIfPresent()) SaveSettings();  // the record keeps its defaults
    NoteSettingsFileLoaded();
}

// The reload key's latch is freed by the key poll's release pass, so one
// press reloads once. A reload never writes the file (above).
void ReloadCheck() {
    const int32_t key = Settings.RELOAD_CONFIG_KEY;
    if (key == 0) return;
    if (key == -1)
        ReloadSettingsWhenChanged();
    else if (KeyPressed(key))
        ReloadSettingsNow();
}
