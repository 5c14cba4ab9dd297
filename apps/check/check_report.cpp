#include "apps/check/check_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/check/check_disk.h"
#include "apps/check/plugin_places.h"
#include "apps/command-line/shown_path.h"
#include "backends/sim/sim_code_page.h"
#include "backends/sim/sim_host.h"
#include "core/plugin_reset.h"

namespace {

constexpr int ExitRuns = 0;
constexpr int ExitStopped = 1;

const char* MarkWord(CheckMark mark) {
    switch (mark) {
        case CheckMark::Ok:
            return "ok";
        case CheckMark::Warning:
            return "warning";
        case CheckMark::Problem:
            return "problem";
    }
    return "";
}

struct Verdict {
    CheckMark mark;
    std::string text;
    int exitCode;
};

// `last.stopped`: why the last start's log says the plug-in did not run; that
// decides, whatever else was found. A problem line that gives the log's own
// reason (its line in the log's section, the refused release in the host's)
// is that one problem, not another.
Verdict Judge(const std::vector<CheckSection>& sections, const LastStart& last) {
    int problems = 0, others = 0, warnings = 0;
    for (const CheckSection& section : sections)
        for (const CheckLine& line : section.lines) {
            problems += line.mark == CheckMark::Problem;
            warnings += line.mark == CheckMark::Warning;
            others += line.mark == CheckMark::Problem &&
                      (last.reason.empty() || line.text.find(last.reason) == std::string::npos);
        }
    auto count = [](int n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    if (!last.stopped.empty())
        return {
            CheckMark::Problem,
            "the plug-in will not run: " + last.stopped +
                (others > 0 ? " (and fix the " + count(others, "other problem") + " above)" : ""),
            ExitStopped};
    if (problems > 0)
        return {CheckMark::Problem,
                "the plug-in will not run: fix the " + count(problems, "problem") + " above",
                ExitStopped};
    if (warnings > 0)
        return {CheckMark::Warning,
                "the plug-in will run; " + count(warnings, "warning") + " above", ExitRuns};
    return {CheckMark::Ok, "the plug-in will run as intended", ExitRuns};
}

// The plug-in's texts are Windows-1252: every report shows them in UTF-8 by
// that one reading.
std::string AsUtf8(const std::string& text) { return SimHostTextToUtf8(text); }

// Every string inside a JSON value, made UTF-8.
void MakeUtf8(nlohmann::ordered_json& value) {
    if (value.is_string())
        value = AsUtf8(value.get<std::string>());
    else if (value.is_structured())
        for (auto& item : value) MakeUtf8(item);
}

// By mark, worst first: each section that has lines of a mark shows them
// under its title, so a section may appear under more than one mark.
void PrintText(const char* program, const std::string& gameDir,
               const std::vector<CheckSection>& sections, const Verdict& verdict) {
    std::printf("%s %s\n", program, gameDir.c_str());
    std::vector<std::string> problems;
    for (const CheckMark mark : {CheckMark::Problem, CheckMark::Warning, CheckMark::Ok}) {
        for (const CheckSection& section : sections) {
            bool titled = false;
            for (const CheckLine& line : section.lines) {
                if (line.mark != mark) continue;
                if (!titled) std::printf("\n%s\n", section.title.c_str());
                titled = true;
                const std::string text = ShownPath(line.utf8 ? line.text : AsUtf8(line.text));
                std::printf("  %-8s %s\n", MarkWord(line.mark), text.c_str());
                for (const std::string& detail : line.details)
                    std::printf("           %s\n", (line.utf8 ? detail : AsUtf8(detail)).c_str());
                if (mark == CheckMark::Problem) problems.push_back(text);
            }
        }
    }
    if (!problems.empty()) {
        std::printf("\n%s\n", problems.size() == 1 ? "The problem:" : "The problems:");
        for (const std::string& problem : problems) std::printf("  - %s\n", problem.c_str());
    }
    std::printf("\n%-10s %s\n", (std::string(MarkWord(verdict.mark)) + ":").c_str(),
                AsUtf8(verdict.text).c_str());
}

void PrintJson(const std::string& gameDir, const std::vector<CheckSection>& sections,
               const Verdict& verdict) {
    nlohmann::ordered_json report = {{"gameDir", AsUtf8(gameDir)},
                                     {"sections", nlohmann::ordered_json::array()}};
    for (const CheckSection& section : sections) {
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (const CheckLine& line : section.lines) {
            nlohmann::ordered_json entry = {{"mark", MarkWord(line.mark)}, {"text", line.text}};
            if (!line.details.empty()) entry["details"] = line.details;
            if (!line.facts.is_null()) entry["facts"] = line.facts;
            if (!line.utf8) MakeUtf8(entry);
            lines.push_back(entry);
        }
        report["sections"].push_back({{"title", AsUtf8(section.title)}, {"lines", lines}});
    }
    report["verdict"] = {{"mark", MarkWord(verdict.mark)},
                         {"text", AsUtf8(verdict.text)},
                         {"exitCode", verdict.exitCode}};
    std::printf("%s\n", report.dump(2).c_str());
}

}  // namespace

int CheckInstallation(const char* program, const std::string& gameDir, const std::string& exeFile,
                      const CheckOptions& options) {
    // The plug-in as just loaded, in a host started on the game folder; no
    // graphics start-up, which would write a missing settings file. The disk
    // is read-only for the plug-in besides, so nothing can write there.
    CheckDiskReadOnly(true);
    ResetPluginToLoaded();
    SimConfig config;
    // The sound library opens the tracks by paths under the game folder; a
    // relative one would be taken from wherever it looks from.
    config.gameDir = CheckFullPath(gameDir);
    config.shortNames = options.shortNames;
    SimResetHost(config);

    std::vector<CheckSection> sections;
    LastStart last;
    if (!options.found.empty())
        sections.push_back({"Game folder",
                            {{CheckMark::Ok,
                              "checked " + options.found + ", which holds the game's program",
                              {},
                              {{"folder", CheckFullPath(gameDir)}}}}});
    sections.push_back(CheckHostExecutable(gameDir, exeFile));
    sections.push_back(CheckPluginLoader(gameDir));
    sections.push_back(CheckPluginFiles(gameDir));
    // The package unpacked into a folder of its own: the art, the stations and
    // the settings are all in there too, and moving the folder's contents up
    // is the one fix for all of them.
    if (!FindPluginCopies(gameDir).empty() || !NestedPackageFolder(gameDir)) {
        sections.push_back(CheckDeviceArt());
        sections.push_back(CheckStations());
        sections.push_back(CheckSettings(gameDir, options.settings));
        if (CheckSection writes = CheckPluginWrites(gameDir); !writes.lines.empty())
            sections.push_back(std::move(writes));
        if (std::optional<LastStart> found = CheckLastLog(gameDir)) {
            sections.push_back(found->section);
            last = std::move(*found);
        }
    }
    ResetPluginToLoaded();
    CheckDiskReadOnly(false);

    const Verdict verdict = Judge(sections, last);
    if (options.json)
        PrintJson(gameDir, sections, verdict);
    else
        PrintText(program, gameDir, sections, verdict);
    return verdict.exitCode;
}
