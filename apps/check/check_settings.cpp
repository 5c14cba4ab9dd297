// The check's settings section: the values the plug-in will use, read by the
// plug-in's own reader without creating a missing file, each beside its
// default, then the warnings about the file's lines and about the values.

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "apps/check/check_disk.h"
#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "apps/check/plugin_places.h"
#include "apps/check/settings_lines.h"
#include "apps/check/settings_sense.h"
#include "config/ini_file.h"
#include "config/ini_settings.h"
#include "config/settings.h"
#include "config/settings_notes.h"
#include "controls/key_label.h"
#include "core/host_game.h"

namespace {

// Used only in the report's wording; the path that is opened comes from SettingsFileRelativePath
// through GamePath, so a change to one needs the same change to the other.
constexpr const char* SettingsFile = "scripts\\jukelo.ini";

// Ignores case, as Windows file names do. A text shorter than `start` does not match, because the
// comparison reaches its terminating null first.
bool StartsWith(const std::string& text, const char* start) {
    return ::strncasecmp(text.c_str(), start, std::strlen(start)) == 0;
}

// Settings saved under another name or in another place, which the plug-in
// never reads: "jukelo.ini.txt" from an editor that adds its own ending,
// "jukelo - Copy.ini", or jukelo.ini beside the program instead of in scripts\.
void AddMisnamedSettings(const std::string& gameDir, const std::string& scripts, bool present,
                         std::vector<CheckLine>& lines) {
    // With a jukelo.ini already in place a rename would collide with it, so the advice then is to
    // carry the edits over.
    const std::string fix =
        present ? "copy the edits into jukelo.ini and delete it" : "rename it to jukelo.ini";
    for (const std::string& file : FilesEndingIn(scripts, "")) {
        const std::string name = FileNameOf(file);
        if (!IsMisnamedSettingsName(name)) continue;
        lines.push_back({CheckMark::Warning, "scripts\\" + name +
                                                 " is not read: the plug-in reads only "
                                                 "scripts\\jukelo.ini, so the edits in it are "
                                                 "unused (" +
                                                 fix + ")"});
    }
    for (const std::string& file : FilesEndingIn(gameDir, "")) {
        const std::string name = FileNameOf(file);
        // A prefix test, so both "jukelo.ini" and "jukelo.ini.txt" are reported here: in this
        // folder even the right name is in the wrong place. "jukelo - Copy.ini" does not match.
        if (!StartsWith(name, "jukelo.ini")) continue;
        lines.push_back(
            {CheckMark::Warning, name +
                                     " in the game folder is not read: the plug-in reads only "
                                     "scripts\\jukelo.ini, so the edits in it are unused (move it "
                                     "into scripts\\" +
                                     (present ? " in place of jukelo.ini)" : ")")});
    }
}

}  // namespace

// Works through the global Settings record, which it resets and refills, keeping copies of the
// defaults and of the final values. The first line pushed carries the value list and the facts;
// the later steps only append warnings after it.
CheckSection CheckSettings(const std::string& gameDir, bool listValues) {
    CheckSection section{"Settings", {}};
    ResetSettings();
    // Must be copied between the reset and the read, since the read fills the same global record.
    const SettingsRecord defaults = Settings;
    bool present = ReadSettingsIfPresent();
    const std::string gameFile = CheckNativePath(GamePath(SettingsFileRelativePath));
    const std::string scripts = ParentOf(gameFile);
    // A game in a protected folder reads the copy Windows keeps in the
    // user's VirtualStore first: that is the one the plug-in uses.
    std::string file = gameFile;
    std::string shownName = SettingsFile;
    // A stored copy replaces the game folder's file as a whole: values, presence, path and shown
    // name all switch together, so the later steps speak of one file.
    if (const std::optional<std::string> store = CheckVirtualStoreOf(CheckFullPath(gameDir))) {
        const std::string stored = JoinPath(JoinPath(*store, "scripts"), "jukelo.ini");
        if (CheckIsPlainFile(stored)) {
            // Drops what the first read set, so the stored copy is read over the defaults and not
            // over the other file's values.
            ResetSettings();
            const IniFile storedFile(stored.c_str());
            for (const SettingKey& key : SettingKeys) ReadSetting(storedFile, key);
            present = true;
            file = stored;
            shownName = stored;
        }
    }
    const SettingsRecord effective = Settings;

    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    std::vector<std::string> details;
    for (const SettingKey& key : SettingKeys) {
        const std::string value = SettingValueText(effective, key);
        const std::string fallback = SettingValueText(defaults, key);
        values.push_back(
            {{"section", key.section}, {"key", key.key}, {"value", value}, {"default", fallback}});
        // A key setting shows the key's name as the file may give it.
        std::string shown = value;
        // The type is tested before the field is read as an int32_t. Other types give 0, which
        // lies outside 1 to 255 and so gets no key label.
        const int32_t code = key.type == SettingType::Int ? SettingField<int32_t>(effective, key) : 0;
        if (IsKeyCodeSetting(key) && code >= 1 && code <= 255) {
            char name[32];
            shown += " (" + std::string(KeyLabel(code, name, sizeof name)) + ")";
        }
        char line[160];
        // A longer line is cut to 159 characters. That shortens only this detail text; `values`
        // keeps the full value and default.
        std::snprintf(line, sizeof line, "%-22s %-27s (default %s)", key.key, shown.c_str(),
                      fallback.c_str());
        details.push_back(line);
    }
    const nlohmann::ordered_json facts = {
        {"file", shownName}, {"present", present}, {"values", values}};

    if (present) {
        section.lines.push_back({CheckMark::Ok, shownName + " is read", details, facts});
        // Read again as raw bytes, because the line checks need the file's text and not the parsed
        // values. If this read fails they are skipped and the line above stands alone.
        const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file);
        if (bytes)
            LintSettingsLines({reinterpret_cast<const char*>(bytes->data()), bytes->size()},
                              effective, section.lines);
    } else if (!CheckIsFolder(scripts)) {
        section.lines.push_back({CheckMark::Warning,
                                 "no scripts folder: the plug-in cannot write " +
                                     std::string(SettingsFile) +
                                     " and runs with the defaults (create the folder)",
                                 details, facts});
    } else if (CheckIsFolder(file)) {
        section.lines.push_back(
            {CheckMark::Warning,
             std::string(SettingsFile) + " is a folder: the plug-in runs with the defaults",
             details, facts});
    } else {
        section.lines.push_back({CheckMark::Ok,
                                 std::string(SettingsFile) +
                                     " is missing: will be created with the defaults on first "
                                     "start",
                                 details, facts});
    }
    // `scripts` is still the game folder's own, even when the VirtualStore copy supplied the
    // values.
    AddMisnamedSettings(ParentOf(scripts), scripts, present, section.lines);
    AddSettingValueWarnings(effective, section.lines);
    // Has to follow every step that adds lines: one warning from any of them keeps the value list
    // in the report.
    const bool allOk = std::all_of(section.lines.begin(), section.lines.end(),
                                   [](const CheckLine& line) { return line.mark == CheckMark::Ok; });
    // front() exists because each branch above pushed one line, the one holding the details. Its
    // facts stay, so the JSON report keeps the values.
    if (!listValues && allOk) section.lines.front().details.clear();
    return section;
}
