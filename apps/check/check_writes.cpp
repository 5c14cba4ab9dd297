// The check's section on what the plug-in writes: its settings file on first
// start and its log at every start, both in scripts\. It only asks the system;
// nothing is written into the game folder.

#include <optional>
#include <string>

#include "apps/check/check_disk.h"
#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "config/ini_settings.h"
#include "core/host_game.h"

CheckSection CheckPluginWrites(const std::string& gameDir) {
    CheckSection section{"Folders the plug-in writes", {}};
    const std::string settings = CheckNativePath(GamePath(SettingsFileRelativePath));
    const std::string scripts = ParentOf(settings);

    if (const std::optional<std::string> store = CheckVirtualStoreOf(CheckFullPath(gameDir))) {
        // Windows lets the host write there, but into the store: the game
        // folder's own write permissions do not matter to it.
        const std::string storeScripts = JoinPath(*store, "scripts");
        section.lines.push_back(
            {CheckMark::Ok,
             "the game lies in a protected folder: Windows keeps what the plug-in writes "
             "(jukelo.ini, jukelo.log) in " +
                 storeScripts + " instead of scripts\\, and the game reads them from there",
             {},
             {{"virtualStore", storeScripts}}});
        if (CheckIsPlainFile(JoinPath(storeScripts, "jukelo.ini")))
            section.lines.push_back(
                {CheckMark::Warning, JoinPath(storeScripts, "jukelo.ini") +
                                         " is the settings file the plug-in reads: edit that one, "
                                         "not scripts\\jukelo.ini in the game folder"});
        return section;
    }
    if (CheckIsPlainFile(scripts)) {
        section.lines.push_back(
            {CheckMark::Problem,
             FileNameOf(scripts) +
                 " in the game folder is a file, not a folder: the plug-in can write neither its "
                 "settings nor its log (rename that file and create a folder named scripts)"});
    } else if (CheckIsFolder(scripts) && !CheckMayWriteIn(scripts)) {
        section.lines.push_back(
            {CheckMark::Problem,
             "scripts\\ cannot be written: the plug-in saves no settings file and no log there, "
             "so nothing shows why it does or does not run (in the folder's Properties clear "
             "Read-only, or on its Security tab allow your user to modify it)"});
    }
    if (CheckIsReadOnlyFile(settings))
        section.lines.push_back({CheckMark::Warning,
                                 "scripts\\jukelo.ini is read-only: the plug-in reads it, but "
                                 "changes to it cannot be saved (clear Read-only in its "
                                 "Properties)"});
    // Without a scripts folder the settings section says what to do.
    if (section.lines.empty() && CheckIsFolder(scripts))
        section.lines.push_back({CheckMark::Ok, "scripts\\ can be written"});
    return section;
}
