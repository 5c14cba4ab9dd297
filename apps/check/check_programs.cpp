// The check's first two sections: the host executable and its release, and
// the plug-in's own file where plug-in loaders look for it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "apps/check/plugin_places.h"
#include "core/host_addresses.h"
#include "core/release_refusal.h"
#include "formats/pe_image.h"

namespace {

// What one program file says about itself.
struct ProgramFile {
    std::string path;   // this machine's path
    bool read = false;  // a PE image whose headers were read
    std::string why;    // when not read
    PeImage image;
    int32_t release = 0;  // 0 = no marker
};

// The release the kit finds: the first marker address that holds the marker
// value. The addresses are for an image at the host's usual base; the kit
// adds the load delta, so they map to the same place of the file whatever
// base the file itself asks for.
int32_t ReleaseOf(std::span<const uint8_t> file, const PeImage& image) {
    for (const HostReleaseMarker& marker : HostReleaseMarkers) {
        const std::optional<uint32_t> word =
            PeReadWord32(file, image, marker.address - HostImageBase);
        if (word == HostReleaseMarkerValue) return marker.release;
    }
    return 0;
}

ProgramFile InspectProgram(const std::string& path) {
    ProgramFile program;
    program.path = path;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        program.why = "cannot be read";
        return program;
    }
    program.read = ReadPeImage(*bytes, program.image, program.why);
    if (program.read) program.release = ReleaseOf(*bytes, program.image);
    return program;
}

// The programs of a folder that may be the game's: every .exe but the check's
// own, which lies in the game folder when the player put it there.
std::vector<ProgramFile> GamePrograms(const std::string& folder) {
    std::vector<ProgramFile> programs;
    for (const std::string& path : FilesEndingIn(folder, ".exe"))
        if (!IsCheckProgramName(FileNameOf(path))) programs.push_back(InspectProgram(path));
    return programs;
}

bool Is32BitX86(const PeImage& image) { return image.machine == PeMachineI386 && !image.is64Bit; }

std::string NameList(const std::vector<ProgramFile>& programs) {
    std::string names;
    for (const ProgramFile& program : programs)
        names += (names.empty() ? "" : ", ") + FileNameOf(program.path);
    return names;
}

// The lines for the one program taken as the host.
void DescribeHost(const ProgramFile& host, std::vector<CheckLine>& lines) {
    const std::string name = FileNameOf(host.path);
    nlohmann::ordered_json facts = {{"file", host.path}, {"release", nullptr}};
    if (!host.read) {
        lines.push_back({CheckMark::Problem,
                         name + " " + host.why +
                             ": its release cannot be read, and on an unknown release "
                             "the plug-in stays inactive",
                         {},
                         facts});
        return;
    }
    if (!Is32BitX86(host.image))
        lines.push_back({CheckMark::Problem,
                         name + " is not a 32-bit x86 program: the plug-in, a 32-bit library, "
                                "cannot be loaded into it"});
    if (host.release != 0) facts["release"] = host.release;
    if (host.release == SupportedHostRelease) {
        lines.push_back({CheckMark::Ok,
                         name + ": release " + std::to_string(host.release) +
                             ", supported (the game's " + HostReleaseName(host.release) + ")",
                         {},
                         facts});
        return;
    }
    // The plug-in's own words for the release it refuses, as its log gives them.
    char reason[512];
    char detail[256];
    HostReleaseRefusal(host.release, reason, sizeof reason, detail, sizeof detail);
    lines.push_back({CheckMark::Problem, name + ": " + reason, {detail}, facts});
}

}  // namespace

bool IsCheckProgramName(const std::string& name) {
    return name.size() >= 12 && NameEndsWith(name, ".exe") &&
           NameEndsWith(name.substr(0, 12), "jukelo-check");
}

bool HoldsGameProgram(const std::string& folder) { return !GamePrograms(folder).empty(); }

bool HoldsMarkedProgram(const std::string& folder) {
    for (const ProgramFile& program : GamePrograms(folder))
        if (program.release != 0) return true;
    return false;
}

CheckSection CheckHostExecutable(const std::string& gameDir, const std::string& exeFile) {
    CheckSection section{"Host executable", {}};
    if (!exeFile.empty()) {
        DescribeHost(InspectProgram(exeFile), section.lines);
        return section;
    }
    std::vector<ProgramFile> programs = GamePrograms(gameDir);
    if (programs.empty()) {
        const std::vector<std::string> all = FilesEndingIn(gameDir, ".exe");
        section.lines.push_back(
            {CheckMark::Problem,
             std::string(all.empty() ? "no .exe file in the game folder"
                                     : "no .exe file in the game folder but the check's own") +
                 ": the game's own program, of the game's version 1.0, is expected here (check "
                 "the folder that holds it)",
             {},
             {{"file", nullptr}, {"release", nullptr}}});
        return section;
    }
    if (programs.size() == 1) {
        DescribeHost(programs.front(), section.lines);
        return section;
    }
    // Beside the host a game folder often holds a setup or a settings program:
    // the host is the one that carries a release marker.
    std::vector<ProgramFile> marked, unmarked;
    for (ProgramFile& program : programs)
        (program.release != 0 ? marked : unmarked).push_back(std::move(program));
    if (marked.empty()) {
        section.lines.push_back({CheckMark::Problem,
                                 "none of the programs in the game folder is the game's: looked "
                                 "at " +
                                     NameList(unmarked) +
                                     ", and none carries the mark of a release of the game; the "
                                     "game's own program, of version 1.0, is expected here",
                                 {},
                                 {{"file", nullptr}, {"release", nullptr}}});
        return section;
    }
    // A player who keeps the 1.1 patch beside the game's 1.0 program starts
    // the one Jukelo plays in: that one is checked, and the others are named
    // with the game's version each is.
    const auto supported = std::find_if(marked.begin(), marked.end(), [](const ProgramFile& p) {
        return p.release == SupportedHostRelease;
    });
    const bool anySupported = supported != marked.end();
    if (anySupported) std::rotate(marked.begin(), supported, supported + 1);
    DescribeHost(marked.front(), section.lines);
    if (marked.size() > 1) {
        std::string releases;
        bool allSupported = true;
        for (const ProgramFile& program : marked) {
            const char* version = HostReleaseName(program.release);
            releases +=
                (releases.empty() ? "" : "; ") + FileNameOf(program.path) + " is the game's " +
                (version != nullptr ? version : "release " + std::to_string(program.release));
            allSupported = allSupported && program.release == SupportedHostRelease;
        }
        const std::string checked = FileNameOf(marked.front().path);
        std::string where;
        if (allSupported)
            where = "The plug-in runs in whichever is started; checked " + checked;
        else if (anySupported)
            where = "The plug-in runs only in " + checked + ": start that one to play with Jukelo";
        else
            where = "The plug-in runs in none of them; checked " + checked;
        section.lines.push_back({CheckMark::Warning, "several programs carry a release marker: " +
                                                         releases + ". " + where});
    }
    if (!unmarked.empty())
        section.lines.push_back(
            {CheckMark::Ok, "not the host (no release marker): " + NameList(unmarked)});
    return section;
}

CheckSection CheckPluginFiles(const std::string& gameDir) {
    CheckSection section{"Plug-in files", {}};
    const std::vector<PluginCopy> copies = FindPluginCopies(gameDir);
    std::vector<const PluginCopy*> loaded;
    for (const PluginCopy& copy : copies) {
        const ProgramFile plugin = InspectProgram(copy.path);
        const nlohmann::ordered_json facts = {{"file", copy.path}};
        if (!plugin.read) {
            section.lines.push_back(
                {CheckMark::Problem,
                 copy.where + " " + plugin.why + ": the loader cannot load it (copy it again)",
                 {},
                 facts});
        } else if (!Is32BitX86(plugin.image) ||
                   (plugin.image.characteristics & PeCharacteristicDll) == 0) {
            section.lines.push_back({CheckMark::Problem,
                                     copy.where + " is not a 32-bit Windows library: the loader "
                                                  "cannot load it (copy it again)",
                                     {},
                                     facts});
        } else if (!copy.named) {
            section.lines.push_back({CheckMark::Ok,
                                     copy.where + " is the plug-in under another name: the loader "
                                                  "loads it all the same",
                                     {},
                                     facts});
            loaded.push_back(&copy);
        } else {
            section.lines.push_back({CheckMark::Ok, copy.where, {}, facts});
            loaded.push_back(&copy);
        }
    }
    if (loaded.size() > 1) {
        // The one to keep is the one named as shipped, in the game folder if
        // there is one there.
        const PluginCopy* keep = loaded.front();
        for (const PluginCopy* copy : loaded)
            if (copy->named && (!keep->named || (copy->inGameFolder && !keep->inGameFolder)))
                keep = copy;
        std::string remove;
        for (const PluginCopy* copy : loaded)
            if (copy != keep) remove += (remove.empty() ? "" : ", ") + copy->where;
        section.lines.push_back(
            {CheckMark::Warning, std::to_string(loaded.size()) +
                                     " copies of the plug-in: the loader loads each, and only "
                                     "one can run; keep " +
                                     keep->where + " and delete " + remove});
    }
    // Copies kept under a name the loader skips: harmless beside a loaded
    // copy, the fix where there is none.
    const std::vector<PluginCopy> skipped = SkippedPluginCopies(gameDir);
    for (const PluginCopy& copy : skipped)
        section.lines.push_back(
            loaded.empty() && copies.empty()
                ? CheckLine{CheckMark::Problem,
                            copy.where +
                                " is a copy of the plug-in that the loader skips: it loads only "
                                "names ending in .asi (rename it to jukelo.asi to use it)",
                            {},
                            {{"file", copy.path}}}
                : CheckLine{CheckMark::Ok,
                            copy.where +
                                " is a copy of the plug-in that the loader skips, as its name "
                                "does not end in .asi (delete it if you do not need it)",
                            {},
                            {{"file", copy.path}}});
    if (!copies.empty() || !skipped.empty()) return section;

    if (const std::optional<std::string> nested = NestedPackageFolder(gameDir)) {
        section.lines.push_back({CheckMark::Problem,
                                 "the package was unpacked one folder too deep: move the "
                                 "contents of " +
                                     *nested + "\\ into the game folder",
                                 {},
                                 {{"folder", *nested}}});
        return section;
    }
    const std::vector<std::string> strays = StrayPluginPlaces(gameDir);
    for (const std::string& where : strays)
        section.lines.push_back(
            {CheckMark::Problem, where + ", where the loader does not look: move it into the "
                                         "game folder"});
    if (strays.empty())
        section.lines.push_back(
            {CheckMark::Problem, std::string("jukelo.asi") +
                                     " is in neither the game folder nor scripts\\: the plug-in "
                                     "loader finds nothing to load"});
    return section;
}
