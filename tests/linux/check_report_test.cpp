/*
 * Runs the simulator's check command on made-up game folders and compares exit code, verdict,
 * report lines and setting values with what is expected. Most of it is a table: an entry starts
 * from a complete game, applies one change and names the outcome, and one parameterized test runs
 * every entry. That test takes a snapshot of the folder after the change and again after the run,
 * so the check is also held to writing nothing. The separate tests at the end cover the layout of
 * the text report, the search for the game folder, usage errors and the log's lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/sim/sim_display.h"
#include "core/radio_tables.h"
#include "formats/texture_dictionary_format.h"
#include "tests/linux/audio_fixture.h"
#include "tests/linux/sim_program.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/id3_builder.h"
#include "tests/support/pe_builder.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/txd_builder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A texture dictionary file as the host loads it, holding one small texture.
std::string ArtFile(const std::string& textureName) {
    const TempDir scratch;
    const fs::path file = scratch.path() / "art.txd";
    // 4 x 2 pixels at four bytes each make 32 bytes. The complete installation expects this size
    // and format back as "4 x 2, 8888", so a change here has to be made there too.
    SimTexture texture{textureName, 4, 2, std::vector<uint8_t>(4 * 2 * 4, 0x80)};
    // A failed write gives an empty string and no test failure at this point. It shows later, when
    // the report lacks the line that names the texture.
    if (!SimWriteTextureDictionary(file.string().c_str(), {texture})) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the art reader says about the first 50 bytes of a good file.
std::string BrokenArtReason() {
    // The length has to equal the cut in the "broken device art" case. The reader may give another
    // reason for another length, and the report would then not hold the text expected there.
    const std::string cut = ArtFile("jk_2001").substr(0, 50);
    std::vector<TxdTexture> textures;
    std::string why;
    // The reader gets a view of `cut`, which lives until the end of the function. Its result is
    // dropped, since the case needs just the reason it leaves in `why`.
    ReadTextureDictionary({reinterpret_cast<const uint8_t*>(cut.data()), cut.size()}, textures,
                          why);
    return why;
}

// The plug-in's own library: its version resource names it jukelo.asi.
std::string PluginDll() {
    // Widens ASCII text to UTF-16 by putting a zero byte after each character, then adds a
    // two-byte terminator: "ab" becomes 61 00 62 00 00 00. The narrow text has to be plain ASCII,
    // as a byte above 0x7F would turn into another character.
    auto wide = [](const std::string& text) {
        std::string bytes;
        for (char c : text) bytes += {c, '\0'};
        return bytes + std::string(2, '\0');
    };
    // Not a full version structure: the section holds just the names and values, one after the
    // other, each ended by its own zeros. Two more zero bytes stand between OriginalFilename and
    // its value.
    const std::string resource = std::string(16, '\0') + wide("ProductName") + wide("Jukelo") +
                                 wide("OriginalFilename") + std::string(2, '\0') +
                                 wide("jukelo.asi");
    return pe::Image({.characteristics = 0x2102,
                      .sections = {{".text", 0x1000, 0, std::string(16, '\xC3')},
                                   {".rsrc", 0x2000, 0, resource}}});
}

// A plug-in loader: a library that searches for "*.asi".
std::string LoaderDll() { return pe::Dll() + "*.asi"; }

// An installation that works: the host at release 100, a plug-in loader, the
// plug-in, the device art, one station with one track, the radio files and an
// empty scripts folder (the settings file is made on first start).
void CompleteGame(const TempDir& game) {
    // A case may write one of these names again to replace the file, or Remove it. Paths are
    // relative to the game folder, and the cases rely on these exact names and on Alpha being the
    // first station.
    game.WriteFile("host.exe", pe::HostExe(100));
    game.WriteFile("dinput8.dll", LoaderDll());
    // A plain library without a version resource, so here the file counts as the plug-in by its
    // name. Most cases that rename it use PluginDll, whose resource still says what it is.
    game.WriteFile("jukelo.asi", pe::Dll());
    game.WriteFile("models/jukelo_iii.txd", ArtFile("jk_2001"));
    game.WriteFile("mp3_stations/Alpha/a.mp3", Mp3File());
    // Four bytes are enough, as the base case expects all nine files to be reported as present
    // with no more in them than this.
    for (const char* wav : RadioWavFiles) game.WriteFile(std::string("AUDIO/") + wav, "RIFF");
    game.MakeDir("scripts");
}

// The text goes in as the case gives it, with its own line ends and byte-order mark. Cases about
// CR-only lines or UTF-16 depend on that.
void WriteIni(const TempDir& game, const std::string& text) {
    game.WriteFile("scripts/jukelo.ini", text);
}

// An entry matches a report line with the same mark whose text contains `text`. Entries not marked
// "ok" are also counted, and the report must hold exactly as many such lines, so a case has to
// list each warning and problem it causes, though it may leave out "ok" lines.
struct Expected {
    const char* mark;
    std::string text;  // a part of the line's text
};

// The table fills this struct by position. A new field therefore belongs at the end with a default
// value; put in between, it would shift the values of the cases that write out the later fields,
// such as those that give an environment or a verdict text.
struct CheckCase {
    const char* name;
    std::function<void(const TempDir&)> change;  // applied to a complete game
    int exitCode;
    const char* verdict;  // the verdict's mark
    std::vector<Expected> lines;
    // Compared one by one with the values in the report. Settings not listed here are not looked
    // at, so a case names those its change should or should not have moved.
    std::map<std::string, std::string> values = {};  // setting -> effective value
    // Put after the folder and --json on the command line, with "{dir}" replaced as in the
    // environment.
    std::string extraArguments = "";
    std::string environment = "";  // before the command; "{dir}" is the game folder
    std::string verdictText = "";  // a part of the verdict's text
    bool wholeVerdict = false;     // verdictText is the verdict's whole text
    // Without this flag an entry may match anywhere in the report. With it, the search for an
    // entry starts after the line the entry before it matched.
    bool linesInOrder = false;     // the lines stand in the report in this order
};

// GoogleTest finds this function through the type of its argument and prints the case's name when
// a test fails, in place of the raw bytes of the struct. It has to stay in the namespace of
// CheckCase to be found.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Takes files and whole folders alike. A path that does not exist is no error for remove_all, so a
// mistyped name leaves the game complete and shows up only through the expectations of the case.
void Remove(const TempDir& game, const std::string& relative) {
    fs::remove_all(game.path() / relative);
}

// A start-up log as the plug-in writes it, ending in `end`.
std::string StartLog(const std::string& end) {
    // `end` brings its own CRLF line ends. The parts join into one log, and the case with two
    // copies of the plug-in puts two whole start-ups behind one another.
    return "Jukelo 1.0.0\r\nstarted: 2026-12-01 18:00:00\r\ngame folder: C:\\Games\\Host\r\n"
           "host release: 100 (the game's version 1.0)\r\n" +
           end;
}

// Writes `relative` with its write time `hours` from now: ahead of every
// file of the game, or behind them.
void WriteDated(const TempDir& game, const std::string& relative, const std::string& bytes,
                int hours) {
    // The time is set after the write, since writing sets it to the present. With `hours` 1 the
    // log counts as newer than the plug-in and the settings; with -1 it counts as left over from
    // an earlier start.
    const fs::path file = game.WriteFile(relative, bytes);
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(hours));
}

// The reason as the report repeats it: the text after "the plug-in stays off: " on the first line
// of OffLines. The two constants have to change together.
constexpr const char* OffReason =
    "the game's code at 0x57D690 was changed by another mod: remove that mod or install the "
    "game again";
// The first line carries the reason; the second, indented by two spaces, is a detail beneath it.
// The expected report line and verdict quote the first line's reason and not the detail.
constexpr const char* OffLines =
    "the plug-in stays off: the game's code at 0x57D690 was changed by another mod: remove that "
    "mod or install the game again\r\n  HostMusicService at 0x57D690 already jumps or "
    "returns\r\n";
// Expected twice in the 1.1 cases, once from looking at host.exe and once from the log. Both have
// to read the same, as the verdict then takes them for one problem and not two.
constexpr const char* Release110Reason =
    "this is the game's version 1.1 (the 1.1 patch), and Jukelo runs on the game's version 1.0 "
    "only: start a version 1.0 program of the game to play with Jukelo. The game runs as without "
    "it";
// Holds Release110Reason word for word between "the plug-in stays off: " and the line end,
// followed by an indented detail. A change to either text needs the same change in the other.
constexpr const char* Release110OffLines =
    "the plug-in stays off: this is the game's version 1.1 (the 1.1 patch), and Jukelo runs on "
    "the game's version 1.0 only: start a version 1.0 program of the game to play with Jukelo. "
    "The game runs as without it\r\n  host release 110 found; the plug-in needs release 100\r\n";
// What a start-up that worked leaves in the log. Cases put something after it, a later stop or a
// second copy's refusal, to see which of the two decides the verdict.
constexpr const char* RunsLines = "the plug-in runs\r\nstation 1 \"Alpha\": 1 track\r\n";

// The changes are lambdas without captures that run later, each in a fresh game folder. The
// expected texts, BrokenArtReason() among them, are built right here, while GoogleTest lists its
// tests and before the first test body runs, so a throw here would hit the whole list and not one
// case.
std::vector<CheckCase> Cases() {
    return {
        {"complete installation",
         [](const TempDir&) {},
         0,
         "ok",
         {{"ok", "host.exe: release 100, supported"},
          {"ok", "jukelo.asi in the game folder"},
          {"ok", "models\\jukelo_iii.txd holds \"jk_2001\", 4 x 2, 8888"},
          {"ok", "station 1, \"Alpha\": 1 track"},
          {"ok", "all 9 radio files in AUDIO\\"},
          {"ok",
           "scripts\\jukelo.ini is missing: will be created with the defaults on first start"}},
         {{"NEXT_TRACK", "34"}, {"JUKELO_POS", "20.00 300.00 200.00 120.00"}}},
        // The host executable.
        {"release 110",
         [](const TempDir& g) { g.WriteFile("host.exe", pe::HostExe(110)); },
         1,
         "problem",
         {{"problem",
           "host.exe: this is the game's version 1.1 (the 1.1 patch), and Jukelo runs on the "
           "game's version 1.0 only: start a version 1.0 program of the game to play with "
           "Jukelo"}}},
        {"release 120",
         [](const TempDir& g) { g.WriteFile("host.exe", pe::HostExe(120)); },
         1,
         "problem",
         {{"problem",
           "host.exe: this is the game's later re-release, and Jukelo runs on the game's "
           "version 1.0 only"}}},
        {"no release marker",
         [](const TempDir& g) { g.WriteFile("host.exe", pe::HostExe(0)); },
         1,
         "problem",
         {{"problem",
           "host.exe: this game program is no version Jukelo knows; Jukelo runs on the game's "
           "version 1.0 only"}}},
        {"host cut short in its headers",
         [](const TempDir& g) { g.WriteFile("host.exe", pe::HostExe(100).substr(0, 100)); },
         1,
         "problem",
         {{"problem", "host.exe cut short inside its optional header"}}},
        {"host cut short in its code",
         [](const TempDir& g) { g.WriteFile("host.exe", pe::HostExe(100).substr(0, 0x1000)); },
         1,
         "problem",
         {{"problem", "host.exe cut short inside its sections"}}},
        {"host that is no program",
         [](const TempDir& g) { g.WriteFile("host.exe", "#!/bin/sh\necho hello\n"); },
         1,
         "problem",
         {{"problem", "host.exe not a Windows program (no MZ header)"}}},
        {"64-bit host",
         [](const TempDir& g) {
             // One file with two faults to report: it is 64-bit, and without sections it has no
             // place for a release marker. Both lines have to be listed, since the number of
             // marked lines is compared.
             g.WriteFile("host.exe",
                         pe::Image({.machine = 0x8664, .is64Bit = true, .sections = {}}));
         },
         1,
         "problem",
         {{"problem", "host.exe is not a 32-bit x86 program"},
          {"problem", "host.exe: this game program is no version Jukelo knows"}}},
        {"no program at all",
         [](const TempDir& g) { Remove(g, "host.exe"); },
         1,
         "problem",
         {{"problem", "no .exe file in the game folder"}}},
        {"host named with --exe",
         [](const TempDir& g) {
             // With host.exe gone, the "ok" can only come from the program named by --exe. That
             // file lies in a subfolder and ends in capital .EXE, and the report shows the name as
             // it is spelled on disk.
             Remove(g, "host.exe");
             g.WriteFile("elsewhere/game.EXE", pe::HostExe(100));
         },
         0,
         "ok",
         {{"ok", "game.EXE: release 100, supported"}},
         {},
         "--exe {dir}/elsewhere/game.EXE"},
        {"--exe naming a missing file",
         [](const TempDir&) {},
         1,
         "problem",
         {{"problem", "gone.exe cannot be read: its release cannot be read"}},
         {},
         "--exe {dir}/gone.exe"},
        {"host beside other programs",
         [](const TempDir& g) {
             // One real program without a marker and one file that is plain text. Neither is a
             // fault beside a good host: they share one "ok" line, in name order, readme.exe
             // before setup.exe.
             g.WriteFile("setup.exe", pe::HostExe(0));
             g.WriteFile("readme.exe", "text");
         },
         0,
         "ok",
         {{"ok", "host.exe: release 100, supported"},
          {"ok", "not the host (no release marker): readme.exe, setup.exe"}}},
        {"two hosts, the game's 1.0 program and the 1.1 patch",
         [](const TempDir& g) { g.WriteFile("copy.exe", pe::HostExe(110)); },
         0,
         "warning",
         {{"ok", "host.exe: release 100, supported"},
          {"warning",
           "several programs carry a release marker: host.exe is the game's version 1.0; "
           "copy.exe is the game's version 1.1 (the 1.1 patch). The plug-in runs only in "
           "host.exe: start that one to play with Jukelo"}}},
        {"two hosts of the same release",
         [](const TempDir& g) { g.WriteFile("copy.exe", pe::HostExe(100)); },
         0,
         "warning",
         {{"warning",
           "several programs carry a release marker: copy.exe is the game's version 1.0; "
           "host.exe is the game's version 1.0. The plug-in runs in whichever is started; "
           "checked copy.exe"}}},
        {"several programs, none marked",
         [](const TempDir& g) {
             // Neither file carries a marker, and setup.exe even holds a library. With more than
             // one candidate the report names what it looked at in one problem, where a single
             // unmarked program gets a line about itself.
             g.WriteFile("host.exe", pe::HostExe(0));
             g.WriteFile("setup.exe", pe::Dll());
         },
         1,
         "problem",
         {{"problem",
           "none of the programs in the game folder is the game's: looked at host.exe, "
           "setup.exe, and none carries the mark of a release of the game; the game's own "
           "program, of version 1.0, is expected here"}}},
        // The plug-in loader.
        {"no plug-in loader",
         [](const TempDir& g) {
             // winmm.dll is one of the names the message itself suggests for a loader, yet this
             // one holds no "*.asi". The problem is still expected, so the contents decide and not
             // the file name.
             Remove(g, "dinput8.dll");
             g.WriteFile("winmm.dll", pe::Dll());  // the system's own, no loader
         },
         1,
         "problem",
         {{"problem",
           "no plug-in loader in the game folder: nothing loads jukelo.asi (install an .asi "
           "loader as README.txt says; it leaves a file such as dinput8.dll, dsound.dll, "
           "winmm.dll, version.dll, d3d8.dll in the game folder)"}}},
        {"a loader under a name of its own, searching in UTF-16",
         [](const TempDir& g) {
             Remove(g, "dinput8.dll");
             // The length 12 is needed because the literal has zero bytes inside: without it the
             // string would end after the "*". The twelve bytes are "*.ASI" in UTF-16 and a
             // two-byte terminator, in capitals to show that letter case does not matter.
             g.WriteFile("Loader.DLL", pe::Dll() + std::string("*\0.\0A\0S\0I\0\0\0", 12));
         },
         0,
         "ok",
         {{"ok", "Loader.DLL is a plug-in loader: it loads .asi files"}}},
        // The plug-in files.
        {"no plug-in file",
         [](const TempDir& g) { Remove(g, "jukelo.asi"); },
         1,
         "problem",
         {{"problem", "jukelo.asi is in neither the game folder nor scripts\\"}}},
        {"plug-in in scripts",
         [](const TempDir& g) {
             Remove(g, "jukelo.asi");
             // Capitals in the name, and the plug-in only in scripts: still a plain "ok", with the
             // name shown as spelled. Without the Remove there would be two copies and a warning.
             g.WriteFile("scripts/JUKELO.ASI", pe::Dll());
         },
         0,
         "ok",
         {{"ok", "JUKELO.ASI in scripts\\"}}},
        {"two copies of the plug-in",
         [](const TempDir& g) { g.WriteFile("scripts/jukelo.asi", pe::Dll()); },
         0,
         "warning",
         {{"ok", "jukelo.asi in the game folder"},
          {"ok", "jukelo.asi in scripts\\"},
          {"warning",
           "2 copies of the plug-in: the loader loads each, and only one can run; keep "
           "jukelo.asi in the game folder and delete jukelo.asi in scripts\\"}}},
        // What players get wrong with the plug-in's file.
        {"plug-in renamed by a second download",
         [](const TempDir& g) {
             Remove(g, "jukelo.asi");
             // The version resource in PluginDll ties the renamed file to the plug-in. The loader
             // goes by the .asi ending, so this game works and the line is "ok", not a warning.
             g.WriteFile("jukelo (1).asi", PluginDll());
         },
         0,
         "ok",
         {{"ok",
           "jukelo (1).asi in the game folder is the plug-in under another name: the loader "
           "loads it all the same"}}},
        {"renamed copy beside the plug-in",
         [](const TempDir& g) { g.WriteFile("scripts/jukelo (1).asi", PluginDll()); },
         0,
         "warning",
         {{"ok", "jukelo.asi in the game folder"},
          {"ok", "jukelo (1).asi in scripts\\ is the plug-in under another name"},
          {"warning",
           "2 copies of the plug-in: the loader loads each, and only one can run; keep "
           "jukelo.asi in the game folder and delete jukelo (1).asi in scripts\\"}}},
        {"another plug-in beside ours",
         [](const TempDir& g) { g.WriteFile("other.asi", pe::Dll()); },
         0,
         "ok",
         {{"ok", "jukelo.asi in the game folder"}}},
        {"plug-in in a folder the loader does not search",
         [](const TempDir& g) {
             Remove(g, "jukelo.asi");
             g.WriteFile("models/jukelo.asi", PluginDll());
         },
         1,
         "problem",
         {{"problem",
           "jukelo.asi is in models\\, where the loader does not look: move it into the game "
           "folder"}}},
        {"package unpacked one folder down",
         [](const TempDir& g) {
             // Host, loader and AUDIO stay where they are, so the folder is still a game, but all
             // that came with the package lies one level down. The report is to give the one cause
             // and no further warnings about missing art, stations or scripts.
             for (const char* entry : {"jukelo.asi", "models", "mp3_stations", "scripts"}) {
                 // Has to come before the rename, which creates no parent folder.
                 g.MakeDir("jukelo-1.0.0");
                 fs::rename(g.path() / entry, g.path() / "jukelo-1.0.0" / entry);
             }
         },
         1,
         "problem",
         {{"problem",
           "the package was unpacked one folder too deep: move the contents of jukelo-1.0.0\\ "
           "into the game folder"}}},
        {"plug-in file that is no library",
         [](const TempDir& g) { g.WriteFile("jukelo.asi", std::string(30, 'x')); },
         1,
         "problem",
         {{"problem", "jukelo.asi in the game folder not a Windows program (no MZ header)"}}},
        {"plug-in file that is a program",
         [](const TempDir& g) { g.WriteFile("jukelo.asi", pe::HostExe(0)); },
         1,
         "problem",
         {{"problem", "jukelo.asi in the game folder is not a 32-bit Windows library"}}},
        // The device art.
        {"no device art",
         [](const TempDir& g) { Remove(g, "models"); },
         0,
         "warning",
         {{"warning",
           "models\\jukelo_iii.txd is missing: the device's texts show without its "
           "picture"}}},
        {"broken device art",
         [](const TempDir& g) {
             // Cut at 50 bytes like the sample in BrokenArtReason, so that the check meets the
             // same bytes and quotes the same reason.
             g.WriteFile("models/jukelo_iii.txd", ArtFile("jk_2001").substr(0, 50));
         },
         0,
         "warning",
         {{"warning", "models\\jukelo_iii.txd cannot be loaded (" + BrokenArtReason() +
                          "): the device's texts show without its picture"}}},
        {"device art without its texture",
         [](const TempDir& g) { g.WriteFile("models/jukelo_iii.txd", ArtFile("other")); },
         0,
         "warning",
         {{"warning", "models\\jukelo_iii.txd holds no texture \"jk_2001\" (it holds \"other\")"}}},
        {"device art compressed, its name in capitals",
         [](const TempDir& g) {
             // A texture of 4 x 4 pixels, which in DXT1 is a single block of eight bytes, the size
             // of levelData. The capital name has to match jk_2001 without regard to case, and the
             // report shows it in small letters.
             txd::Block block;
             block.name = "JK_2001";
             block.rasterFormat = 0x0200;
             block.depth = 16;
             block.compression = 1;
             block.width = 4;
             block.height = 4;
             block.levelData = {{0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0}};
             const txd::Bytes file = txd::File({block});
             g.WriteFile("models/jukelo_iii.txd", std::string(file.begin(), file.end()));
         },
         0,
         "ok",
         {{"ok", "models\\jukelo_iii.txd holds \"jk_2001\", 4 x 4, DXT1"}}},
        // Stations.
        {"stations with skipped files and an empty station",
         [](const TempDir& g) {
             // Four findings of different kinds. bad.mp3 is skipped with a reason, Beta keeps its
             // place as station 2 without a track, and loose.mp3 belongs to no station. notes.txt
             // gets no line at all: a warning for it would break the count of three.
             g.WriteFile("mp3_stations/Alpha/bad.mp3", "not audio");
             g.WriteFile("mp3_stations/Alpha/notes.txt", "x");
             g.MakeDir("mp3_stations/Beta");
             g.WriteFile("mp3_stations/loose.mp3", Mp3File());
         },
         0,
         "warning",
         {{"ok", "station 1, \"Alpha\": 1 track"},
          {"warning",
           "station 1, \"Alpha\": skips bad.mp3: this file is empty or damaged: copy it again"},
          {"warning", "station 2, \"Beta\": no playable track"},
          {"warning", "loose.mp3 lies directly in mp3_stations"}}},
        {"station of other audio types",
         [](const TempDir& g) {
             // No .mp3 at all, so the station is silent, but it stays in the ring. The two endings
             // are gathered in the same line as the missing tracks, which makes one warning and
             // not three.
             g.WriteFile("mp3_stations/Waves/a.wav", "RIFF");
             g.WriteFile("mp3_stations/Waves/b.ogg", "OggS");
         },
         0,
         "warning",
         {{"warning",
           "\"Waves\": no playable track; the station stays in the ring, silent: its files are "
           ".wav, .ogg, and only .mp3 files play"}}},
        {"other audio beside the tracks, an empty track",
         [](const TempDir& g) {
             // The two files of other types share one warning, c.M4A included despite its
             // capitals. The empty .mp3 has the right ending and so gets a line of its own as a
             // damaged track. Alpha still counts one track.
             g.WriteFile("mp3_stations/Alpha/b.flac", "fLaC");
             g.WriteFile("mp3_stations/Alpha/c.M4A", "....ftyp");
             g.WriteFile("mp3_stations/Alpha/empty.mp3", "");
         },
         0,
         "warning",
         {{"ok", "station 1, \"Alpha\": 1 track"},
          {"warning",
           "station 1, \"Alpha\": also holds b.flac, c.M4A, which do not play: only .mp3 files "
           "play"},
          {"warning",
           "station 1, \"Alpha\": skips empty.mp3: this file is empty or damaged: copy it "
           "again"}}},
        {"station folder named outside the Western code page, short names",
         [](const TempDir& g) { g.WriteFile("mp3_stations/\u65E5\u672C/song.mp3", Mp3File()); },
         0,
         "ok",
         {{"ok",
           "\"\u65E5\u672C\": 1 track (its folder's name has letters "
           "outside the Western code page: the plug-in reaches it by its short name)"}}},
        {"station folder named outside the Western code page, no short names",
         [](const TempDir& g) { g.WriteFile("mp3_stations/\u65E5\u672C/song.mp3", Mp3File()); },
         0,
         "warning",
         {{"warning",
           "\"\u65E5\u672C\": no playable track: the folder's name has letters "
           "outside the Western code "
           "page and its disk keeps no short name for it, so the plug-in cannot open the "
           "folder; rename it with Western letters"}},
         {},
         "--no-short-names"},
        {"station with its tracks one folder too deep",
         [](const TempDir& g) { g.WriteFile("mp3_stations/Deep/CD1/a.mp3", Mp3File()); },
         0,
         "warning",
         {{"warning",
           "\"Deep\": no playable track; the station stays in the ring, silent: its tracks are "
           "one folder too deep, in \"CD1\"; move them up into the station's folder"}}},
        {"track named outside the Western code page, short names",
         [](const TempDir& g) {
             // The Cyrillic name cannot be written in the Western code page, but while the disk
             // keeps a short name the track can be reached. It counts as Alpha's second track and
             // gives no warning.
             g.WriteFile("mp3_stations/Alpha/\u043C\u0438\u0440.mp3", Mp3File());
         },
         0,
         "ok",
         {{"ok", "station 1, \"Alpha\": 2 tracks"}}},
        {"track named outside the Western code page, no short names",
         [](const TempDir& g) {
             // The same file as in the case before; the difference is --no-short-names. Now the
             // track cannot be opened by any name the plug-in can use, so Alpha falls back to one
             // track and the file is named in a warning.
             g.WriteFile("mp3_stations/Alpha/\u043C\u0438\u0440.mp3", Mp3File());
         },
         0,
         "warning",
         {{"ok", "station 1, \"Alpha\": 1 track"},
          {"warning",
           "station 1, \"Alpha\": skips \u043C\u0438\u0440.mp3 (its name has letters this "
           "system's code page "
           "lacks and its disk keeps no short name: rename it in plain letters)"}},
         {},
         "--no-short-names"},
        {"settings saved as jukelo.ini.txt",
         [](const TempDir& g) {
             // scripts\jukelo.ini itself is still missing here, but that is an "ok" line, as it is
             // made on first start. The one warning is about the edits in the file that is not
             // read.
             g.WriteFile("scripts/jukelo.ini.txt", "[KEYBINDS]\nNEXT_TRACK=35\n");
         },
         0,
         "warning",
         {{"warning",
           "scripts\\jukelo.ini.txt is not read: the plug-in reads only scripts\\jukelo.ini, so "
           "the edits in it are unused (rename it to jukelo.ini)"}}},
        {"settings beside the program",
         [](const TempDir& g) { g.WriteFile("jukelo.ini", "[KEYBINDS]\nNEXT_TRACK=35\n"); },
         0,
         "warning",
         {{"warning",
           "jukelo.ini in the game folder is not read: the plug-in reads only "
           "scripts\\jukelo.ini, so the edits in it are unused (move it into scripts\\)"}}},
        {"names and tags in the ANSI code page",
         [](const TempDir& g) {
             // The pieces of the literals are kept apart because a hex escape takes in every hex
             // digit that follows: "\xF6" with an "e" directly after it would be read as one
             // number too large for a char. In the Western code page E9 is the e with an acute
             // accent, which the report gives in UTF-8 as C3 A9.
             g.WriteFile("mp3_stations/Caf\xE9/x.mp3", Mp3File("", id3::V1("Cr\xE8"
                                                                           "me",
                                                                           "Z\xF6"
                                                                           "e",
                                                                           "", '\0')));
         },
         0,
         "ok",
         {{"ok", "station 2, \"Caf\xC3\xA9\": 1 track"}}},
        {"more than ten station folders",
         [](const TempDir& g) {
             // The leading zero makes the order by name equal the order by number. Alpha comes
             // first, so S01 to S09 are stations 2 to 10, and S10 to S12 are the three folders
             // beyond the limit of ten.
             for (int i = 1; i <= 12; ++i)
                 g.WriteFile("mp3_stations/S" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                                 "/t.mp3",
                             Mp3File());
         },
         0,
         "warning",
         {{"ok", "station 10, \"S09\": 1 track"},
          {"warning",
           "folder \"S10\" is ignored: the plug-in takes the first 10 folders and playlists only"},
          {"warning", "folder \"S11\" is ignored"},
          {"warning", "folder \"S12\" is ignored"}}},
        {"a playlist station with entries it passes over",
         [](const TempDir& g) {
             g.WriteFile("mp3_stations/Mix.m3u",
                         "#EXTM3U\r\nAlpha\\a.mp3\r\nhttp://radio.example/live.mp3\r\nnotes.txt\r\n"
                         "Alpha\\gone.mp3\r\n");
         },
         0,
         "warning",
         {{"ok", "station 2, \"Mix\": 1 track"},
          {"warning",
           "station 2, \"Mix\": skips line 3 (a web address: only files on a disk play)"},
          {"warning",
           "station 2, \"Mix\": skips line 4: notes.txt (not an .mp3 file: only .mp3 files play)"},
          {"warning", "station 2, \"Mix\": skips line 5: gone.mp3 (no such file)"}}},
        {"a playlist named in another script, its entries passed over in line order",
         [](const TempDir& g) {
             g.WriteFile("mp3_stations/Alpha/\u66F2.mp3", Mp3File());
             g.WriteFile("mp3_stations/\u65E5\u672C Mix.m3u8",
                         "http://radio.example/live.mp3\r\nAlpha/gone.mp3\r\nAlpha/a.mp3\r\n"
                         "Alpha/\u043C\u0438\u0440.mp3\r\nAlpha/\u66F2.mp3\r\nnotes.txt\r\n");
         },
         0,
         "warning",
         {{"ok",
           "\"\u65E5\u672C Mix\": 2 tracks (its file's name "
           "has letters outside the Western code page: the plug-in reaches it by its short name)"},
          {"warning",
           "\"\u65E5\u672C Mix\": skips line 1 (a web address: "
           "only files on a disk play)"},
          {"warning",
           "\"\u65E5\u672C Mix\": skips line 2: gone.mp3 (no "
           "such file)"},
          {"warning",
           "\"\u65E5\u672C Mix\": skips line 4: "
           "\u043C\u0438\u0440.mp3 (no such file)"},
          {"warning",
           "\"\u65E5\u672C Mix\": skips line 6: notes.txt (not "
           "an .mp3 file: only .mp3 files play)"}},
         {},
         "",
         "",
         "",
         false,
         true},
        {"a playlist saved as UTF-16 by Notepad, and one that is no text",
         [](const TempDir& g) {
             // FF FE is the little-endian byte-order mark; the loop then adds a zero byte after
             // each ASCII character. The entry has to be found all the same, which makes Notepad a
             // station with one track.
             std::string notepad = "\xFF\xFE";
             for (char c : std::string("Alpha\\a.mp3\r\n")) notepad += std::string{c, '\0'};
             g.WriteFile("mp3_stations/Notepad.m3u", notepad);
             // An MP3 under a playlist's name. The expected text says where the first zero byte
             // lies, so it rests on how the encoded tone begins and may need a change if the
             // encoder writes another first frame.
             g.WriteFile("mp3_stations/Song.m3u", Mp3File());
         },
         0,
         "warning",
         {{"ok", "station 2, \"Notepad\": 1 track"},
          {"warning",
           "station 3, \"Song\": no playable track: Song.m3u is no text playlist: its byte 5 is "
           "0, which no text holds, so none of its lines is read"}}},
        {"no stations folder",
         [](const TempDir& g) { Remove(g, "mp3_stations"); },
         0,
         "warning",
         {{"warning", "no mp3_stations folder"}}},
        {"missing radio files",
         [](const TempDir& g) {
             // Two files are gone, and each is to get a warning of its own. The first expected
             // text also checks that the file is traced to the radio station that falls silent
             // without it.
             Remove(g, "AUDIO/CHAT.wav");
             Remove(g, "AUDIO/FLASH.wav");
         },
         0,
         "warning",
         {{"warning", "AUDIO\\CHAT.wav is missing: radio station \"Chatterbox\" stays silent"},
          {"warning", "AUDIO\\FLASH.wav is missing"}}},
        // Settings.
        {"settings file with changed keys",
         [](const TempDir& g) {
             // Section and key names in small letters are accepted. The values come back in the
             // form the plug-in reads them, so "10 200 150 90" is reported with two decimals for
             // each number.
             WriteIni(g,
                      "[keybinds]\r\nnext_track=39\r\n[COMMON_UI]\r\nJUKELO_POS=10 200 150 90\r\n");
         },
         0,
         "ok",
         {{"ok", "scripts\\jukelo.ini is read"}},
         {{"NEXT_TRACK", "39"}, {"JUKELO_POS", "10.00 200.00 150.00 90.00"}}},
        {"log of the last start-up",
         [](const TempDir& g) {
             // The log is written after the game's files, so it counts as current, and it tells
             // neither of a refusal nor of a stop. The report then just shows it, and the verdict
             // stays "ok".
             g.WriteFile("scripts/jukelo.log", "Jukelo 1.0.0\r\nhost release: 100\r\n");
         },
         0,
         "ok",
         {{"ok", "scripts\\jukelo.log, written by the plug-in at its last start-up here:"}}},
        {"mistyped key",
         [](const TempDir& g) {
             WriteIni(g,
                      "[KEYBINDS]\nNEXT_TRAK=35\nVOLUME_UPP=100\n[COMMON_UI]\nJUKELO_OFSET=0 0\n");
         },
         0,
         "warning",
         {{"warning",
           "line 2: NEXT_TRAK is not a setting: did you mean NEXT_TRACK? NEXT_TRACK keeps its "
           "default 34"},
          {"warning",
           "line 3: VOLUME_UPP is not a setting: did you mean VOLUME_UP? VOLUME_UP keeps its "
           "default 107"},
          {"warning",
           "line 5: JUKELO_OFSET is not a setting: did you mean JUKELO_OFFSET? JUKELO_OFFSET "
           "keeps its default -5.00 -50.00"}}},
        {"unknown section and keys",
         [](const TempDir& g) {
             // NEXT_TRACK=39 lies under an unknown section and LINE_GAP=3 under the wrong one, so
             // both settings keep their defaults, 34 and 15.00. The unknown section is reported
             // once; the key beneath it gets no warning of its own.
             WriteIni(g, "[EXTRA]\nNEXT_TRACK=39\n[KEYBINDS]\nFOO=1\nLINE_GAP=3\nno equals sign\n");
         },
         0,
         "warning",
         {{"warning", "line 1: unknown section [EXTRA]: the plug-in reads nothing in it"},
          {"warning", "line 4: unknown key FOO in [KEYBINDS]: ignored"},
          {"warning", "line 5: LINE_GAP belongs in [LIST_UI], not [KEYBINDS]: ignored here"},
          {"warning", "line 6: \"no equals sign\" is not KEY=value: ignored"}},
         {{"NEXT_TRACK", "34"}, {"LINE_GAP", "15.00"}}},
        {"values that are not numbers",
         [](const TempDir& g) {
             // Bad text has different effects by kind of setting. A key setting falls back to its
             // default (abc leaves 34), a single number is read as 0.00, and a pair with one
             // number takes its whole default. Trailing text and a third number are dropped, while
             // "inf 4" loses just the bad half and gives 0.00 4.00.
             WriteIni(g,
                      "[KEYBINDS]\nNEXT_TRACK=abc\nVOLUME_UP=107 keys\n[LIST_UI]\nLINE_GAP=abc\n"
                      "TEXT_SCALE=0.3\nLIST_ITEM_HEIGHT=\n[COMMON_UI]\nJUKELO_OFFSET=1 2 3\n"
                      "ITEM_PADDING_X=2e6\nHELPER_TEXT_OFFSET=inf 4\n");
         },
         0,
         "warning",
         {{"warning",
           "line 2: NEXT_TRACK=abc names no key: the default 34 applies (give a key code, or a "
           "name such as PGDN, Page Down, S, F5, NUM+)"},
          {"warning",
           "line 3: VOLUME_UP=107 keys has text after the number: the plug-in reads 107"},
          {"warning", "line 5: LINE_GAP=abc is not a number: the plug-in reads 0.00"},
          {"warning",
           "line 6: TEXT_SCALE=0.3 needs two numbers: the whole default 0.25 0.50 applies"},
          {"warning", "line 7: LIST_ITEM_HEIGHT= has no value: the default 10.00 applies"},
          {"warning",
           "line 9: JUKELO_OFFSET=1 2 3 has more than two numbers: the plug-in reads 1.00 2.00"},
          {"warning",
           "line 10: ITEM_PADDING_X=2e6 is beyond a million or not finite: the plug-in reads 0.00"},
          {"warning",
           "line 11: HELPER_TEXT_OFFSET=inf 4 has a number beyond a million or not "
           "finite, which the plug-in reads as 0: 0.00 4.00"}},
         {{"NEXT_TRACK", "34"},
          {"LINE_GAP", "0.00"},
          {"TEXT_SCALE", "0.25 0.50"},
          {"JUKELO_OFFSET", "1.00 2.00"},
          {"ITEM_PADDING_X", "0.00"},
          {"HELPER_TEXT_OFFSET", "0.00 4.00"}}},
        {"keys given by name",
         [](const TempDir& g) {
             // Names are matched without regard to case or to the space in a name such as "Page
             // Up": PageUp gives 33 and pgdn gives 34. CONTROL_DISABLE_TOGGLE stands in the same
             // section but is a number and not a key, so Space is not looked up as a name and
             // reads as 0.
             WriteIni(g,
                      "[KEYBINDS]\nNEXT_TRACK=PageUp\nPREVIOUS_TRACK=pgdn\nTOGGLE_SHUFFLE=q\n"
                      "BROWSE_LIST=F5\nVOLUME_UP=keypad 8\nLIST_CHOOSE=Entr\n"
                      "CONTROL_DISABLE_TOGGLE=Space\n");
         },
         0,
         "warning",
         {{"warning",
           "line 7: LIST_CHOOSE=Entr names no key: the default 13 applies (give a key code, or a "
           "name such as PGDN, Page Down, S, F5, NUM+)"},
          {"warning", "line 8: CONTROL_DISABLE_TOGGLE=Space is not a number: the plug-in reads 0"}},
         {{"NEXT_TRACK", "33"},
          {"PREVIOUS_TRACK", "34"},
          {"TOGGLE_SHUFFLE", "81"},
          {"BROWSE_LIST", "116"},
          {"VOLUME_UP", "104"},
          {"LIST_CHOOSE", "13"},
          {"CONTROL_DISABLE_TOGGLE", "0"}}},
        {"mistyped sections",
         [](const TempDir& g) {
             // [KEYBIND] is not taken for [KEYBINDS], so NEXT_TRACK stays 34, while [list_ui]
             // differs in case alone and is read. A suggestion is made for names close to a real
             // one: [LAYOUT] is like none and gets the plain text.
             WriteIni(g,
                      "[KEYBIND]\nNEXT_TRACK=39\n[list_ui]\nLINE_GAP=3\n[STATION-UI]\n[LAYOUT]\n");
         },
         0,
         "warning",
         {{"warning",
           "line 1: unknown section [KEYBIND]: did you mean [KEYBINDS]? The plug-in reads "
           "nothing under it"},
          {"warning",
           "line 5: unknown section [STATION-UI]: did you mean [STATION_UI]? The plug-in reads "
           "nothing under it"},
          {"warning", "line 6: unknown section [LAYOUT]: the plug-in reads nothing in it"}},
         {{"NEXT_TRACK", "34"}, {"LINE_GAP", "3.00"}}},
        {"numbers outside the values that work",
         [](const TempDir& g) {
             // These values are read and kept as given: LIST_MAX_CHARS stays -5 in the list of
             // values. The warnings tell what such a value does. CONTROL_DISABLE_TOGGLE=1 is there
             // without a warning, so a normal value next to the odd ones passes.
             WriteIni(g,
                      "[KEYBINDS]\nCONTROL_DISABLE_TOGGLE=1\n[LIST_UI]\nLIST_MAX_CHARS=-5\n"
                      "[COMMON_UI]\nTEXT_SCROLL_SPEED=0\n[STATION_UI]\nSTATION_MAX_CHARS=-3\n"
                      "FADE_OUT_MP3_STATION=2\n");
         },
         0,
         "warning",
         {{"warning",
           "LIST_MAX_CHARS is -5: below 1 every name shows whole and never scrolls, however "
           "long"},
          {"warning",
           "TEXT_SCROLL_SPEED is 0: below 1, long texts scroll at 8 frames per character"},
          {"warning",
           "STATION_MAX_CHARS is -3: below 1 every line shows whole and never scrolls, however "
           "long"},
          {"warning",
           "FADE_OUT_MP3_STATION is 2: only 0 and 1 are meant: any value but 0 acts as 1"}},
         {{"LIST_MAX_CHARS", "-5"}, {"STATION_MAX_CHARS", "-3"}}},
        {"a key or a section given twice",
         [](const TempDir& g) {
             WriteIni(g,
                      "[KEYBINDS]\nNEXT_TRACK=39\nnext_track=40\n[LIST_UI]\nLINE_GAP=3\n"
                      "[keybinds]\nBROWSE_LIST=77\n");
         },
         0,
         "warning",
         {{"warning", "line 3: NEXT_TRACK is given again: the first, on line 2, wins"},
          {"warning",
           "line 6: section [keybinds] is given again: the plug-in reads only the "
           "first, nothing under this one"}},
         {{"NEXT_TRACK", "39"}, {"BROWSE_LIST", "76"}, {"LINE_GAP", "3.00"}}},
        {"lines ended by CR alone, a key without =, an open bracket",
         [](const TempDir& g) {
             WriteIni(g, "[KEYBINDS]\rNEXT_TRACK\rNEXT_TRACK=39\r[LIST_UI\rVOLUME_UP=100\r");
         },
         0,
         "warning",
         {{"warning", "line 2: NEXT_TRACK has no \"=\" and so no value: the default 34 applies"},
          {"warning", "line 3: NEXT_TRACK is given again: the first, on line 2, wins"},
          {"warning", "line 4: \"[LIST_UI\" lacks its closing bracket: not a section, ignored"}},
         {{"NEXT_TRACK", "34"}, {"VOLUME_UP", "100"}}},
        // The start-up log tells these lines from the same judge.
        {"the lines the start-up log tells",
         [](const TempDir& g) {
             WriteIni(g, "NEXT_TRACK=39\r\n[KEYBINDS]\r\n; " + std::string(1200, 'c') +
                             "\r\nVOLUME_UP=100\r\n[LIST_UI]\r\nLINE_GAP=33\r\nline_gap=44\r\n"
                             "[KEYBINDS]\r\nBROWSE_LIST=77\r\n[COMMON_UI]\r\nX=" +
                             std::string(1 << 20, 'x') + "\r\nITEM_PADDING_X=5\r\nFOO=1\r\n");
         },
         0,
         "warning",
         {{"warning", "line 7: LINE_GAP is given again: the first, on line 6, wins"},
          {"warning",
           "line 8: section [KEYBINDS] is given again: the plug-in reads only the first, "
           "nothing under this one"},
          {"warning", "line 11: unknown key X in [COMMON_UI]: ignored"},
          {"warning", "line 13: unknown key FOO in [COMMON_UI]: ignored"},
          {"warning", "line 1: outside any section: the plug-in reads nothing there"}},
         {{"NEXT_TRACK", "34"},
          {"VOLUME_UP", "100"},
          {"LINE_GAP", "33.00"},
          {"BROWSE_LIST", "76"},
          {"ITEM_PADDING_X", "5.00"}}},
        {"byte-order mark, UTF-8",
         [](const TempDir& g) {
             WriteIni(g,
                      "\xEF\xBB\xBF[KEYBINDS]\r\nNEXT_TRACK=39\r\nBROWSE_LIST=77\r\n[LIST_UI]"
                      "\r\nLINE_GAP=9\r\n");
         },
         0,
         "warning",
         {{"warning", "saved as UTF-8 with a mark: the first section is not read; save it as ANSI"},
          {"warning", "lines 1 to 3: outside any section: the plug-in reads nothing there"}},
         {{"NEXT_TRACK", "34"}, {"BROWSE_LIST", "76"}, {"LINE_GAP", "9.00"}}},
        {"byte-order mark, UTF-16",
         [](const TempDir& g) {
             // Unlike the UTF-8 mark, the UTF-16 mark does not cost the first section: NEXT_TRACK
             // is read as 39. The second value, abc, gets the warning for a repeat and none for
             // naming no key, since it is not used.
             std::string utf16 = "\xFF\xFE";
             for (char c : std::string("[KEYBINDS]\r\nNEXT_TRACK=39\r\nNEXT_TRACK=abc\r\n"))
                 utf16 += std::string{c, '\0'};
             WriteIni(g, utf16);
         },
         0,
         "warning",
         {{"warning", "the file starts with a byte-order mark (UTF-16)"},
          {"warning", "line 3: NEXT_TRACK is given again: the first, on line 2, wins"}},
         {{"NEXT_TRACK", "39"}}},
        {"key codes out of range",
         [](const TempDir& g) {
             // Codes 1 to 255 can be keys. 256 is the first one too many, and 255 on VOLUME_UP is
             // the last that passes, so a warning for it would break the count of three.
             WriteIni(g,
                      "[KEYBINDS]\nNEXT_TRACK=300\nVOLUME_DOWN=-5\nRELOAD_CONFIG_KEY=256\n"
                      "VOLUME_UP=255\n");
         },
         0,
         "warning",
         {{"warning",
           "NEXT_TRACK is 300, outside the key codes 1 to 255: no key gives it, the command never "
           "fires"},
          {"warning", "VOLUME_DOWN is -5, outside the key codes 1 to 255"},
          {"warning", "RELOAD_CONFIG_KEY is 256, outside the key codes 1 to 255"}}},
        {"reload on every frame",
         [](const TempDir& g) { WriteIni(g, "[KEYBINDS]\nRELOAD_CONFIG_KEY=-1\n"); },
         0,
         "warning",
         {{"warning", "RELOAD_CONFIG_KEY is -1: the settings file is read again on every frame"}}},
        {"two commands on one key",
         [](const TempDir& g) {
             // Each value meets a key that is taken: 34 is the default of NEXT_TRACK, 49 is the
             // digit 1, 40 is the default of LIST_SCROLL_DOWN, and 0x4C is 76, the key of
             // BROWSE_LIST. The last one also shows that hexadecimal is read. A warning says
             // whether the clash counts with the list open or closed.
             WriteIni(g,
                      "[KEYBINDS]\nTOGGLE_SHUFFLE=34\nVOLUME_UP=49\nLIST_SCROLL_UP=40\n"
                      "LIST_CHOOSE=0x4C\n");
         },
         0,
         "warning",
         {{"warning",
           "NEXT_TRACK and TOGGLE_SHUFFLE are both key 34: two commands on one key, with the list "
           "closed a press gives only NEXT_TRACK"},
          {"warning",
           "VOLUME_UP and digit 1 are both key 49: two commands on one key, with the list closed "
           "a press gives only digit 1"},
          {"warning",
           "LIST_SCROLL_UP and LIST_SCROLL_DOWN are both key 40: two commands on one key, with "
           "the list open a press gives only LIST_SCROLL_UP"},
          {"warning",
           "BROWSE_LIST and LIST_CHOOSE are both key 76: two commands on one key, with the list "
           "open a press gives only BROWSE_LIST"}},
         {{"LIST_CHOOSE", "76"}}},
        // The key poll runs before the reload and reports a press once, so a
        // command on the reload key wins wherever the poll asks that key.
        {"the reload key on a command",
         [](const TempDir& g) { WriteIni(g, "[KEYBINDS]\nRELOAD_CONFIG_KEY=34\n"); },
         0,
         "warning",
         {{"warning",
           "RELOAD_CONFIG_KEY and NEXT_TRACK are both key 34: two commands on one key, with the "
           "list closed a press gives only NEXT_TRACK"}}},
        {"the reload key on the list key",
         [](const TempDir& g) { WriteIni(g, "[KEYBINDS]\nRELOAD_CONFIG_KEY=76\n"); },
         0,
         "warning",
         {{"warning",
           "BROWSE_LIST and RELOAD_CONFIG_KEY are both key 76: two commands on one key, a press "
           "gives only BROWSE_LIST"}}},
        {"the list key on Enter",
         [](const TempDir& g) {
             WriteIni(g, "[KEYBINDS]\nBROWSE_LIST=13\nLIST_CHOOSE=76\nNEXT_TRACK=13\n");
         },
         0,
         "warning",
         {{"warning",
           "BROWSE_LIST and NEXT_TRACK are both key 13: two commands on one key, with the list "
           "closed a press gives only BROWSE_LIST"},
          {"warning",
           "BROWSE_LIST and LIST_CHOOSE are both key 13: two commands on one key, with the list "
           "open a press gives only BROWSE_LIST"}}},
        {"device off screen",
         [](const TempDir& g) { WriteIni(g, "[COMMON_UI]\nJUKELO_POS=700 300 900 120\n"); },
         0,
         "warning",
         {{"warning", "the device lies off screen at 640 x 480"}}},
        {"device partly off screen",
         [](const TempDir& g) { WriteIni(g, "[COMMON_UI]\nJUKELO_OFFSET=-100 0\n"); },
         0,
         "warning",
         {{"warning", "the device lies partly off screen at 640 x 480"}}},
        {"device without area",
         [](const TempDir& g) { WriteIni(g, "[COMMON_UI]\nJUKELO_POS=200 300 20 120\n"); },
         0,
         "warning",
         {{"warning", "JUKELO_POS gives the device no area"}}},
        {"odd text settings",
         [](const TempDir& g) {
             // One zero in the pair is enough for the warning, though the other number, 0.50, is a
             // usual one. Both settings are reported with the value they were given and not with a
             // default.
             WriteIni(g,
                      "[COMMON_UI]\nTEXT_SCROLL_SPEED=0\n[STATION_UI]\nSTATION_TEXT_SCALE=0 0.5\n");
         },
         0,
         "warning",
         {{"warning",
           "TEXT_SCROLL_SPEED is 0: below 1, long texts scroll at 8 frames per character"},
          {"warning", "STATION_TEXT_SCALE is 0.00 0.50"}}},
        {"no scripts folder",
         [](const TempDir& g) { Remove(g, "scripts"); },
         0,
         "warning",
         {{"warning",
           "no scripts folder: the plug-in cannot write scripts\\jukelo.ini and runs "
           "with the defaults"}}},
        {"settings file that is a folder",
         [](const TempDir& g) { g.MakeDir("scripts/jukelo.ini"); },
         0,
         "warning",
         {{"warning", "scripts\\jukelo.ini is a folder"}}},
        // The last start's log decides the verdict while it is of this installation.
        {"log: the plug-in stayed off",
         [](const TempDir& g) { WriteDated(g, "scripts/jukelo.log", StartLog(OffLines), 1); },
         1,
         "problem",
         {{"problem", std::string("scripts\\jukelo.log: at its last start here the plug-in "
                                  "stayed off: ") +
                          OffReason}},
         {},
         "",
         "",
         std::string("the plug-in will not run: at its last start here the plug-in stayed off: ") +
             OffReason},
        // The host's section gives the same refusal the log gives: one problem.
        {"log: the plug-in stayed off on the 1.1 patch",
         [](const TempDir& g) {
             // Two lines marked as problems, one from the program and one from the log, give the
             // same reason. The case compares the whole verdict, so a remark about another problem
             // to fix would make it fail.
             g.WriteFile("host.exe", pe::HostExe(110));
             WriteDated(g, "scripts/jukelo.log", StartLog(Release110OffLines), 1);
         },
         1,
         "problem",
         {{"problem", std::string("host.exe: ") + Release110Reason},
          {"problem", std::string("scripts\\jukelo.log: at its last start here the plug-in "
                                  "stayed off: ") +
                          Release110Reason}},
         {},
         "",
         "",
         std::string("the plug-in will not run: at its last start here the plug-in stayed off: ") +
             Release110Reason,
         true},
        {"log: the plug-in stayed off on the 1.1 patch, and another problem",
         [](const TempDir& g) {
             // Three problem lines, but the program and the log share a reason. That leaves the
             // missing plug-in as the "1 other problem" that the verdict counts.
             g.WriteFile("host.exe", pe::HostExe(110));
             WriteDated(g, "scripts/jukelo.log", StartLog(Release110OffLines), 1);
             // Taking jukelo.asi away and leaving a .bak copy makes the one problem that has
             // nothing to do with the release.
             Remove(g, "jukelo.asi");
             g.WriteFile("jukelo.asi.bak", pe::Dll());
         },
         1,
         "problem",
         {{"problem", std::string("host.exe: ") + Release110Reason},
          {"problem",
           "jukelo.asi.bak in the game folder is a copy of the plug-in that the loader "
           "skips"},
          {"problem", "scripts\\jukelo.log: at its last start here the plug-in stayed off"}},
         {},
         "",
         "",
         std::string("the plug-in will not run: at its last start here the plug-in stayed off: ") +
             Release110Reason + " (and fix the 1 other problem above)",
         true},
        {"log: the plug-in stopped while the game ran",
         [](const TempDir& g) {
             // The start-up itself worked and the trouble came twenty minutes later. What the log
             // says last has to win over "the plug-in runs", so the verdict is a problem. The
             // indented line is again a detail.
             WriteDated(g, "scripts/jukelo.log",
                        StartLog(RunsLines) +
                            "2026-12-01 18:20:00 the plug-in stopped: the game wrote over "
                            "Jukelo's hook: start the game again\r\n  at 0x57D690: E9 00\r\n",
                        1);
         },
         1,
         "problem",
         {{"problem",
           "scripts\\jukelo.log: at its last start here the plug-in stopped while the "
           "game ran: the game wrote over Jukelo's hook: start the game again"}},
         {},
         "",
         "",
         "the plug-in will not run: at its last start here the plug-in stopped while the game ran"},
        {"log: two copies, the first ran",
         [](const TempDir& g) {
             // The second start-up in the log is a refusal, but from a copy that found the first
             // one running. The plug-in did run in that game, so this must not count as staying
             // off, and the verdict is "ok".
             WriteDated(g, "scripts/jukelo.log",
                        StartLog(RunsLines) + "\r\n" +
                            StartLog("the plug-in stays off: another copy of Jukelo already runs "
                                     "in this game: keep one jukelo.asi\r\n"),
                        1);
         },
         0,
         "ok",
         {{"ok", "scripts\\jukelo.log, written by the plug-in at its last start-up here:"}}},
        {"log: older than the plug-in",
         [](const TempDir& g) { WriteDated(g, "scripts/jukelo.log", StartLog(OffLines), -1); },
         0,
         "warning",
         {{"warning",
           std::string("scripts\\jukelo.log is older than jukelo.asi in the game folder: it "
                       "belongs to an earlier start, when the plug-in stayed off: ") +
               OffReason}}},
        {"log: older than the settings",
         [](const TempDir& g) {
             // The log is an hour ahead of the game's files, so against the plug-in it would count
             // as current. The settings, two hours ahead, are newer still, and that alone makes
             // the refusal a matter of an earlier start and a warning.
             WriteDated(g, "scripts/jukelo.log", StartLog(OffLines), 1);
             WriteDated(g, "scripts/jukelo.ini", "[KEYBINDS]\nNEXT_TRACK=35\n", 2);
         },
         0,
         "warning",
         {{"ok", "scripts\\jukelo.ini is read"},
          {"warning",
           "scripts\\jukelo.log is older than scripts\\jukelo.ini: it belongs to an earlier "
           "start"}}},
        // Files named by what they are.
        {"switched-off copy beside the plug-in",
         [](const TempDir& g) { g.WriteFile("scripts/jukelo.asi.off", PluginDll()); },
         0,
         "ok",
         {{"ok",
           "jukelo.asi.off in scripts\\ is a copy of the plug-in that the loader skips, as "
           "its name does not end in .asi"}}},
        {"only a switched-off copy",
         [](const TempDir& g) {
             // The .bak copy beside a plug-in that works would be an "ok" line, as in the case
             // before. With no .asi file left, the same kind of file becomes the problem, together
             // with the way to put it right.
             Remove(g, "jukelo.asi");
             g.WriteFile("jukelo.asi.bak", pe::Dll());
         },
         1,
         "problem",
         {{"problem",
           "jukelo.asi.bak in the game folder is a copy of the plug-in that the loader "
           "skips: it loads only names ending in .asi (rename it to jukelo.asi to use "
           "it)"}}},
        {"numbered copy without a version resource",
         [](const TempDir& g) { g.WriteFile("scripts/jukelo (1).asi", pe::Dll()); },
         0,
         "warning",
         {{"ok", "jukelo (1).asi in scripts\\ is the plug-in under another name"},
          {"warning", "2 copies of the plug-in"}}},
        {"a note beside the settings",
         [](const TempDir& g) { g.WriteFile("scripts/jukelo.txt", "my key list"); },
         0,
         "ok",
         {}},
        // Folders the plug-in writes.
        {"scripts is a file",
         [](const TempDir& g) {
             // The folder has to go before a file can take its name. The two expected lines differ
             // in mark: the file in the way is the problem, and the lack of a scripts folder is
             // still told as a warning.
             Remove(g, "scripts");
             g.WriteFile("scripts", "");
         },
         1,
         "problem",
         {{"problem",
           "scripts in the game folder is a file, not a folder: the plug-in can write "
           "neither its settings nor its log (rename that file and create a folder "
           "named scripts)"},
          {"warning", "no scripts folder"}}},
        {"scripts cannot be written",
         [](const TempDir& g) {
             // Takes away the write bits and leaves reading as it is, so the folder can still be
             // looked into. It is empty, and an empty folder can be deleted without write rights
             // of its own, so these bits do not stop the clean-up.
             fs::permissions(
                 g.path() / "scripts",
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         1,
         "problem",
         {{"problem",
           "scripts\\ cannot be written: the plug-in saves no settings file and no "
           "log there"}}},
        {"read-only settings file",
         [](const TempDir& g) {
             // The file has to be written before its write bits are taken away. Reading is
             // unaffected, so this is a warning and not a problem like a scripts folder that
             // cannot be written.
             WriteIni(g, "[KEYBINDS]\nNEXT_TRACK=35\n");
             fs::permissions(
                 g.path() / "scripts/jukelo.ini",
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         0,
         "warning",
         {{"warning", "scripts\\jukelo.ini is read-only: the plug-in reads it"}}},
        {"game in a protected folder, its log in the store",
         [](const TempDir& g) {
             // Windows mirrors the full path of a protected folder under VirtualStore. The game's
             // path begins with a slash and is appended as it is, which puts the store inside the
             // game folder itself. The log exists in the store alone, so finding its refusal
             // proves that the check looked there.
             WriteDated(g, "appdata/VirtualStore" + g.str() + "/scripts/jukelo.log",
                        StartLog(OffLines), 1);
         },
         1,
         "problem",
         {{"ok",
           "the game lies in a protected folder: Windows keeps what the plug-in writes "
           "(jukelo.ini, jukelo.log) in {dir}/appdata/VirtualStore{dir}/scripts instead of "
           "scripts\\"},
          {"problem",
           "{dir}/appdata/VirtualStore{dir}/scripts/jukelo.log: at its last start "
           "here the plug-in stayed off"}},
         {},
         "",
         "ProgramFiles={dir} LOCALAPPDATA={dir}/appdata"},
        {"game in a protected folder, its settings in the store",
         [](const TempDir& g) {
             // Two settings files with different values tell which one is read: 39 from the store
             // must win over 40 from the game folder. The warning is there because a player who
             // edits the file in scripts would see no effect.
             g.WriteFile("appdata/VirtualStore" + g.str() + "/scripts/jukelo.ini",
                         "[KEYBINDS]\nNEXT_TRACK=39\n");
             WriteIni(g, "[KEYBINDS]\nNEXT_TRACK=40\n");
         },
         0,
         "warning",
         {{"ok", "the game lies in a protected folder"},
          {"ok", "{dir}/appdata/VirtualStore{dir}/scripts/jukelo.ini is read"},
          {"warning",
           "{dir}/appdata/VirtualStore{dir}/scripts/jukelo.ini is the settings file "
           "the plug-in reads: edit that one"}},
         {{"NEXT_TRACK", "39"}},
         "",
         "ProgramFiles={dir} LOCALAPPDATA={dir}/appdata"},
    };
}

// Goes on searching behind the text it has just put in, so a `to` that contains `from` is not
// replaced again: "{dir}/a{dir}" with "/g" becomes "/g/a/g". `from` must not be empty, as an empty
// text is found at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Needs no members: it exists to hand a CheckCase to the parameterized test, which builds its own
// folder for each case.
class CheckGameFolder : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckGameFolder, GivesVerdictExitCodeAndLines) {
    const CheckCase& c = GetParam();
    TempDir game;
    CompleteGame(game);
    c.change(game);
    // Taken after the case's change and before the run, so a later difference can come only from
    // the check.
    const auto before = FolderSnapshot(game.path());

    // The environment goes in front of the command and the extra arguments after it. Both may name
    // the game folder as "{dir}", because its path is not known when the table is built.
    const SimRun run =
        RunSim(Replace(c.environment, "{dir}", game.str()),
               "check " + game.str() + " --json " + Replace(c.extraArguments, "{dir}", game.str()));
    EXPECT_EQ(run.status, c.exitCode) << run.output;
    // The last argument turns exceptions off: output that is no JSON gives a discarded value. The
    // ASSERT after it has to stop the test there, since the report is indexed from then on.
    const json report = json::parse(run.output, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.output;
    EXPECT_EQ(report["verdict"]["mark"], c.verdict) << run.output;
    EXPECT_EQ(report["verdict"]["exitCode"], c.exitCode);
    // The mark alone would not tell why the check came to its verdict. The exact comparison is for
    // cases where words added at the end would be wrong; for the others a part of the text is
    // enough.
    if (c.wholeVerdict)
        EXPECT_EQ(report["verdict"]["text"], c.verdictText) << run.output;
    else
        EXPECT_NE(report["verdict"]["text"].get<std::string>().find(c.verdictText),
                  std::string::npos)
            << run.output;

    // The sections are flattened into one list in report order, so a case need not say in which
    // section a line stands. The order matters to the cases that set linesInOrder.
    std::vector<std::pair<std::string, std::string>> lines;
    std::map<std::string, std::string> values;
    for (const json& section : report["sections"])
        for (const json& line : section["lines"]) {
            lines.emplace_back(line["mark"], line["text"]);
            // Both lookups ask first, because reading a missing key from a const json value is not
            // allowed, and most lines carry no setting values.
            if (line.contains("facts") && line["facts"].contains("values"))
                for (const json& value : line["facts"]["values"])
                    values[value["key"]] = value["value"];
        }
    // Where the next ordered search begins; cases without linesInOrder do not use it.
    auto from = lines.begin();
    for (const Expected& expected : c.lines) {
        const std::string text = Replace(expected.text, "{dir}", game.str());
        const auto found =
            std::find_if(c.linesInOrder ? from : lines.begin(), lines.end(), [&](const auto& line) {
                return line.first == expected.mark && line.second.find(text) != std::string::npos;
            });
        EXPECT_NE(found, lines.end()) << expected.mark << ": " << text << "\n" << run.output;
        // After a miss `from` stays where it was, so one missing line does not make the ones after
        // it fail as well.
        if (found != lines.end()) from = found + 1;
    }
    // A setting the report does not mention comes out of the map as an empty string, so it fails
    // the comparison and is not passed over.
    for (const auto& [key, value] : c.values) EXPECT_EQ(values[key], value) << key;
    // A complete game has nothing to warn about; elsewhere only what is expected.
    const auto marked = std::count_if(lines.begin(), lines.end(),
                                      [](const auto& line) { return line.first != "ok"; });
    // Comparing the counts catches what the search above cannot: a warning nobody listed. For the
    // case with skipped files and an empty station it is 3, one "ok" entry being left out of the
    // count.
    const auto expectedMarked =
        std::count_if(c.lines.begin(), c.lines.end(),
                      [](const Expected& e) { return std::string(e.mark) != "ok"; });
    EXPECT_EQ(marked, expectedMarked) << run.output;

    // Holds for every case, also for those where a real start would create jukelo.ini.
    EXPECT_EQ(FolderSnapshot(game.path()), before) << "check wrote into the game folder";
}

// The tests are named by their position in the table, so a case put in the middle renumbers those
// after it. The name that PrintTo gives is the one to go by in a failure.
INSTANTIATE_TEST_SUITE_P(Cases, CheckGameFolder, ::testing::ValuesIn(Cases()));

TEST(CheckReport, TextReportMarksEachLineAndEndsWithTheVerdict) {
    TempDir game;
    CompleteGame(game);
    game.WriteFile("mp3_stations/Alpha/bad.mp3", "not audio");
    // The title and artist are single bytes of the Western code page. The report has to show them
    // in UTF-8, and the pieces of the literals are split to end the hex escapes.
    game.WriteFile("mp3_stations/Alpha/b.mp3", Mp3File("", id3::V1("Cr\xE8"
                                                                   "me",
                                                                   "Z\xF6"
                                                                   "e",
                                                                   "", '\0')));
    // --settings is needed for the line with NEXT_TRACK further down: the one warning here is
    // about a track, and without a finding in the settings their values are left out.
    const SimRun run = RunSim("", "check " + game.str() + " --settings");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\nHost executable\n  ok       host.exe: release 100, supported (the "
                              "game's version 1.0)\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("  warning  station 1, \"Alpha\": skips bad.mp3: this file is empty or "
                        "damaged: copy it again\n"),
        std::string::npos)
        << run.output;
    // A track without a tag is shown by its file name, one with a tag by title and artist. The
    // tone lasts half a second, which is shown as 0:00. bad.mp3 is not among the tracks.
    EXPECT_NE(run.output.find("  ok       station 1, \"Alpha\": 2 tracks\n"
                              "           a.mp3: a.mp3, 0:00\n"
                              "           b.mp3: Cr\xC3\xA8"
                              "me / Z\xC3\xB6"
                              "e, 0:00\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("           NEXT_TRACK             34"), std::string::npos);
    // The verdict has to be the very last line, with nothing but its line end behind it.
    EXPECT_TRUE(run.output.ends_with("\nwarning:   the plug-in will run; 1 warning above\n"))
        << run.output;
}

// A double-clicked check shows the end of its report: the problems come
// first and again, one line each, above the verdict; the settings' values
// only when asked for or when the settings have something to say.
TEST(CheckReport, ProblemsFirstThenWarningsAndAgainAboveTheVerdict) {
    TempDir game;
    CompleteGame(game);
    // With the plug-in gone there is one problem and, with the bad track, one warning. All three
    // marks then appear in the report, which the comparison of their positions needs.
    fs::remove(game.path() / "jukelo.asi");
    game.WriteFile("mp3_stations/Alpha/bad.mp3", "not audio");
    const SimRun run = RunSim("", "check " + game.str());
    EXPECT_EQ(run.status, 1) << run.output;
    const size_t problem = run.output.find("\n  problem  ");
    const size_t warning = run.output.find("\n  warning  ");
    const size_t ok = run.output.find("\n  ok       ");
    // Has to stop the test, because the position is used below to cut the problem's text out of
    // the output.
    ASSERT_NE(problem, std::string::npos) << run.output;
    EXPECT_LT(problem, warning) << run.output;
    EXPECT_LT(warning, ok) << run.output;
    // Searches on from one character behind the first match. In this form the problem may stand
    // there just once; its repeat above the verdict has a dash in place of the mark.
    EXPECT_EQ(run.output.find("\n  problem  ", problem + 1), std::string::npos) << run.output;
    // The problem's text is taken from the report itself, from behind the mark to the end of the
    // line, and has to return word for word at the end. This way the test does not depend on how
    // the problem is worded.
    const size_t textStart = problem + std::string("\n  problem  ").size();
    const std::string text =
        run.output.substr(textStart, run.output.find('\n', textStart) - textStart);
    EXPECT_TRUE(run.output.ends_with("\nThe problem:\n  - " + text +
                                     "\n\nproblem:   the plug-in will not run: fix the 1 problem "
                                     "above\n"))
        << run.output;
    EXPECT_EQ(run.output.find("NEXT_TRACK"), std::string::npos) << run.output;

    // The two ways to get the values listed: asking for them with a file that has nothing wrong,
    // and not asking but having a mistyped key in it. In both, NEXT_TRACK is still at its default
    // 34.
    const struct {
        const char* arguments;
        const char* ini;
    } listed[] = {{" --settings", "[KEYBINDS]\n"}, {"", "[KEYBINDS]\nNEXT_TRAK=35\n"}};
    for (const auto& c : listed) {
        game.WriteFile("scripts/jukelo.ini", c.ini);
        const SimRun again = RunSim("", "check " + game.str() + c.arguments);
        EXPECT_NE(again.output.find("           NEXT_TRACK             34 (PGDN)"),
                  std::string::npos)
            << again.output;
    }
}

// The package as a player unpacks it into a folder of its own, with the
// check in it.
void UnpackedPackage(const TempDir& root, const std::string& folder) {
    root.WriteFile(folder + "/jukelo.asi", pe::Dll());
    // A valid program without a release marker, so by its contents it could pass for an unknown
    // host. The tests below check that it is never reported as one.
    root.WriteFile(folder + "/jukelo-check.exe", pe::HostExe(0));
    root.WriteFile(folder + "/README.txt", "Jukelo");
    root.WriteFile(folder + "/models/jukelo_iii.txd", ArtFile("jk_2001"));
    root.WriteFile(folder + "/mp3_stations/Rock/a.mp3", Mp3File());
}

// Started without a folder, the check looks where it lies, then one folder
// up, then where it was started from; it never takes itself for the game.
TEST(CheckReport, FindsTheGameFromWhereTheCheckLies) {
    // `elsewhere` stays empty: it serves as a place to start from, or to lie in, that gives no
    // hint of a game.
    TempDir game, downloads, elsewhere;
    CompleteGame(game);
    // The game has lost its own copy of the plug-in and holds the unpacked package one level down.
    // This is why the cases that find the game also expect the remark about one folder too deep.
    fs::remove(game.path() / "jukelo.asi");
    UnpackedPackage(game, "jukelo-1.0.0");
    UnpackedPackage(downloads, "jukelo-1.0.0");
    // The search can be followed in the second case: the check lies in the package under
    // downloads, neither that folder nor the one above holds a host, and so the folder it was
    // started from is taken. An empty `found` stands for no game.
    const struct {
        const char* name;
        std::string from;  // the folder the check is started from
        std::string lies;  // the folder the check lies in
        std::string found;
        std::string problem;
    } cases[] = {
        {"one folder too deep", elsewhere.str(), game.str() + "/jukelo-1.0.0",
         "checked the folder above the check's own",
         "the package was unpacked one folder too deep: move the contents of jukelo-1.0.0\\ "
         "into the game folder"},
        {"started from the game folder", game.str(), downloads.str() + "/jukelo-1.0.0",
         "checked the folder the check was started from",
         "the package was unpacked one folder too deep"},
        {"no game anywhere", elsewhere.str(), downloads.str() + "/jukelo-1.0.0", "",
         "no game found: neither the check's own folder, nor the one above it, nor the one it "
         "was started from holds the game's program. Move everything in the check's folder "
         "(Jukelo's package) into the game folder, the folder that holds the game's .exe; then "
         "put jukelo-check.exe into the game folder and start it there."},
        {"no game and no package anywhere", elsewhere.str(), elsewhere.str(), "",
         "no game found: neither the check's own folder, nor the one above it, nor the one it "
         "was started from holds the game's program. Put jukelo-check.exe into the game folder "
         "and start it there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cd sets the folder the check is started from, and --as-if-in stands in for the
        // folder its program lies in. This lets the two be chosen apart from each other without
        // copying the program around.
        const SimRun run = RunSim("cd " + c.from + " &&", "check --json --as-if-in " + c.lies);
        EXPECT_EQ(run.status, 1) << run.output;
        const json report = json::parse(run.output, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << run.output;
        // The verdict and all the lines are joined, because the expected text may stand in either:
        // with no game found there may be no line to carry it.
        std::string all = report["verdict"]["text"].get<std::string>();
        for (const json& section : report["sections"])
            for (const json& line : section["lines"]) all += "\n" + line["text"].get<std::string>();
        // When a game is found, the first line of the whole report has to say where, before
        // anything about the host. The comparison is exact, so the line names one place and
        // nothing else.
        if (!c.found.empty()) {
            EXPECT_EQ(report["sections"][0]["lines"][0]["text"],
                      c.found + ", which holds the game's program");
            EXPECT_NE(all.find("host.exe: release 100, supported"), std::string::npos) << all;
        }
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
        // The colon matters: the advice for a missing game names jukelo-check.exe as well. Only
        // with a colon behind it is the name the start of a finding about that program.
        EXPECT_EQ(all.find("jukelo-check.exe:"), std::string::npos) << all;
    }

    // Beside programs that carry no mark the check takes its own folder and
    // names them.
    TempDir unknown;
    // No release marker anywhere, and game.exe next to the check. The folder is still worth
    // looking at, so the answer is a problem with game.exe and not that no game was found.
    unknown.WriteFile("game.exe", pe::HostExe(0));
    unknown.WriteFile("jukelo-check.exe", pe::HostExe(0));
    const SimRun beside =
        RunSim("cd " + elsewhere.str() + " &&", "check --as-if-in " + unknown.str());
    EXPECT_NE(beside.output.find("  problem  game.exe: this game program is no version Jukelo "
                                 "knows"),
              std::string::npos)
        << beside.output;
    EXPECT_EQ(beside.output.find("jukelo-check.exe:"), std::string::npos) << beside.output;

    // Given the folder, the check's own program is no candidate either.
    fs::remove(game.path() / "host.exe");
    // Now the check's program is the only .exe directly in the game folder. It must not be judged
    // as the host, and the message says that it was seen and left out.
    game.WriteFile("jukelo-check.exe", pe::HostExe(0));
    // The folder is given, so no search takes place. The expected text has no character that JSON
    // would escape, so it can be looked for in the raw output without parsing.
    const SimRun run = RunSim("", "check --json " + game.str());
    EXPECT_NE(run.output.find("no .exe file in the game folder but the check's own: the game's "
                              "own program, of the game's version 1.0, is expected here"),
              std::string::npos)
        << run.output;
}

TEST(CheckReport, HelpAndBadUsage) {
    TempDir game;
    // Three sorts of misuse: a second folder, an option without its value and an option that does
    // not exist. Each has to end with code 2, which keeps them apart from the 1 for a problem
    // found, and point to the help.
    for (const std::string& arguments : std::vector<std::string>{
             "check " + game.str() + " extra", "check " + game.str() + " --exe",
             "check " + game.str() + " --colour"}) {
        const SimRun run = RunSim("", arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("(see jukelo-sim check --help)\n"), std::string::npos)
            << run.output;
    }
    // A folder that is not there is a problem found, as in every command.
    const SimRun missing = RunSim("", "check " + game.str() + "/missing");
    EXPECT_EQ(missing.status, 1) << missing.output;
    const SimRun help = RunSim("", "check --help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 tries no other place than the start, so 0 means that the output begins
    // with the usage line.
    EXPECT_EQ(help.output.rfind("usage: jukelo-sim check [OPTIONS] [GAME_DIR]\n", 0), 0u)
        << help.output;
}

TEST(CheckReport, ShowsTheLinesOfThePluginsLastLog) {
    TempDir game;
    CompleteGame(game);
    // The host in this folder is release 100 while the log tells of 110. The log is the newer word
    // on what happened, so its refusal makes the verdict a problem although the files themselves
    // are in order.
    game.WriteFile("scripts/jukelo.log",
                   "Jukelo 1.0.0\r\nhost release: 110\r\nthe plug-in stays off: found release "
                   "110\r\n");
    const SimRun run = RunSim("", "check " + game.str());
    // The finding comes first, with the reason taken out of the log, and then the log's lines as
    // they are, indented under it and without their CR.
    EXPECT_NE(run.output.find("\nLast start-up\n"
                              "  problem  scripts/jukelo.log: at its last start here the plug-in "
                              "stayed off: found release 110\n"
                              "           Jukelo 1.0.0\n"
                              "           host release: 110\n"
                              "           the plug-in stays off: found release 110\n"),
              std::string::npos)
        << run.output;
    // The verdict repeats the log's reason and has no count of other problems, since the refusal
    // is the only one.
    EXPECT_TRUE(run.output.ends_with(
        "\nproblem:   the plug-in will not run: at its last start here the plug-in stayed off: "
        "found release 110\n"))
        << run.output;
}

}  // namespace
