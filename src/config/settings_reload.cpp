#include "config/settings_reload.h"

#include <cstdio>

#include "config/file_digest.h"
#include "config/ini_settings.h"
#include "config/settings.h"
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

// Reads the settings from the file whose bytes gave `expected`, and keeps
// them only when the file still gives those bytes afterwards (nothing wrote
// to it while its keys were read, one open each) and is not empty. Otherwise
// the settings are as before. `after` gets the digest read after the keys.
bool TakeSettledFile(const FileDigest& expected, FileDigest* after) {
    if (expected.size == 0) return false;  // an emptied file, not a wish for defaults
    const SettingsRecord before = Settings;
    const bool read = ReadSettingsIfPresent();
    const bool unchanged = ReadFileDigest(WatchedPath(), after) && *after == expected;
    if (read && unchanged) return true;
    Settings = before;
    return false;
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
    FileDigest first;
    if (!ReadFileDigest(WatchedPath(), &first)) return false;
    FileDigest after;
    if (!TakeSettledFile(first, &after)) return false;
    Look();
    Watch.pending = false;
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
    if (!changed && !Watch.pending) return;

    // A file gone in the middle of a save is not written with defaults
    // beside the editor's: the settings stay until it is back.
    FileDigest digest;
    if (!present || !ReadFileDigest(WatchedPath(), &digest)) {
        Watch.pending = false;
        return;
    }
    if (!Watch.pending || !(digest == Watch.pendingDigest)) {
        Watch.pending = true;
        Watch.pendingDigest = digest;
        return;
    }
    // The same bytes a frame apart: the save is over. When the file was
    // written to while its keys were read, the new bytes wait for their
    // second read in turn.
    FileDigest after;
    const bool taken = TakeSettledFile(digest, &after);
    Watch.pending = !taken && after.size != 0 && !(after == digest);
    Watch.pendingDigest = after;
}
