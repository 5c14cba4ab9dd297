/*
 * Runs pack, unpack and list from a command line and returns the exit status. The first word picks
 * the command, which parses the rest and counts its paths before it touches a file; a wrong line
 * ends in the usage text. Pack and unpack test their output paths before they write to them. The
 * helpers below the commands report failure as false plus an error string, which the command turns
 * into a message on stderr and status 1.
 */
#include "apps/txd-tool/txd_tool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "apps/txd-tool/txd_files.h"
#include "formats/png_file.h"
#include "formats/texture_dictionary_format.h"

namespace fs = std::filesystem;

namespace {

// A script can tell a bad command line (2) from a bad file (1). The usage text repeats these
// numbers, so change both together.
constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// The name the plug-in looks for.
constexpr const char* DeviceTextureName = "jk_2001";

int Usage() {
    std::fprintf(stderr,
                 "usage: jukelo-sim txd pack IN.png OUT.txd [--name NAME] [--force]\n"
                 "       jukelo-sim txd unpack IN.txd OUTDIR [--force]\n"
                 "       jukelo-sim txd list IN.txd\n"
                 "pack:   the picture (sides powers of two, 1 to 1024) as one 32-bit\n"
                 "        texture named NAME (jk_2001, the device) in a new dictionary\n"
                 "unpack: every texture's first level as OUTDIR/NAME.png\n"
                 "list:   name, size, pixel format and levels of every texture\n"
                 "--force: replace output files that exist (an input is never replaced)\n"
                 "exit codes: 0 done, 1 unusable input or unwritable output, 2 usage\n");
    return ExitUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "jukelo-sim txd: %s\n", message.c_str());
    return ExitFailed;
}

// Written beside the target and renamed over it, so a failed write leaves
// an earlier file whole.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // In the target's own folder, so that the rename stays within one file system and needs no
    // copy.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed by hand before the test: buffered bytes may be written only here, so a full disk
        // can show up this late, and the destructor would not report it. A failed open is caught
        // by the same test, since the write then does nothing.
        file.close();
        if (!file) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code failure;
    fs::rename(temporary, path, failure);
    if (failure) {
        fs::remove(temporary, failure);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadDictionaryFile(const std::string& path, std::vector<TxdTexture>& textures,
                        std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadTxdInput(path, bytes, error)) return false;
    if (!ReadTextureDictionary(bytes, textures, error)) {
        // The parser is given only bytes, so the path is put in front of its message here.
        error = path + ": not a texture dictionary the host loads: " + error;
        return false;
    }
    return true;
}

// The command line of one command: its files in order and its options.
struct TxdArguments {
    std::vector<std::string> paths;
    std::string name = DeviceTextureName;
    bool force = false;
};

// False on an option the command does not take or a --name without its value.
bool ParseArguments(int argc, char** argv, bool takesName, bool takesForce,
                    TxdArguments& arguments) {
    // argv starts after the command word, so index 0 is already an option or a path. Paths are
    // only collected; each command tests their number.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (takesName && arg == "--name") {
            if (i + 1 >= argc) return false;
            // The next word is the value whatever it looks like, and ++i keeps it from being read
            // again as a path: "--name skin a.png" gives the name skin and one path.
            arguments.name = argv[++i];
        } else if (takesForce && arg == "--force") {
            arguments.force = true;
        } else if (arg.rfind("--", 0) == 0) {
            // An option the command does not take ends up here too: List passes false for both, so
            // "list --force" gives the usage text.
            return false;
        } else {
            arguments.paths.push_back(arg);
        }
    }
    return true;
}

// The picture's size is read from its header and refused before the picture
// is decoded: a large one would take hundreds of megabytes first.
int PackFiles(const std::string& in, const std::string& out, const std::string& name, bool force) {
    if (name.empty() || name.size() > 31) return Fail("the name must be 1 to 31 characters");
    // Works whether char is signed or not: byte 0xE9 is negative in one case, so below 0x21, and
    // 233 in the other, so above 0x7E.
    for (const char c : name)
        if (c < 0x21 || c > 0x7E) return Fail("the name must be printable ASCII without spaces");
    std::string error;
    if (!CheckTxdInput(in, error)) return Fail(error);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadPngSize(in, width, height, error)) return Fail(error);
    if (const std::string problem = TxdSizeProblem(width, height); !problem.empty())
        return Fail(in + ": " + problem);
    // Asked before the picture is decoded, so a refused output costs no work.
    if (!CheckTxdOutput(out, {in}, force, error)) return Fail(error);
    RgbaPicture picture;
    if (!ReadPngFile(in, picture, error)) return Fail(error);
    TxdTexture texture;
    texture.name = name;
    texture.width = picture.width;
    texture.height = picture.height;
    texture.rgba = std::move(picture.rgba);
    const std::vector<uint8_t> bytes = WriteTextureDictionary({texture}, error);
    // An empty result is how the writer reports failure, with the reason in error.
    if (bytes.empty()) return Fail(in + ": " + error);
    if (!WriteBytes(out, bytes, error)) return Fail(error);
    return ExitDone;
}

int Pack(int argc, char** argv) {
    TxdArguments arguments;
    if (!ParseArguments(argc, argv, true, true, arguments) || arguments.paths.size() != 2)
        return Usage();
    return PackFiles(arguments.paths[0], arguments.paths[1], arguments.name, arguments.force);
}

// A file name for a texture name: letters, digits, '-', '_' and '.' kept,
// anything else '_'; a second texture of the same name gets a number.
std::string FileNameFor(const std::string& name, std::set<std::string>& used) {
    std::string base;
    for (const char c : name) {
        // Both slashes become '_' too, so the result is one file name and not a path.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        base += keep ? c : '_';
    }
    if (base.empty() || base.find_first_not_of('.') == std::string::npos) base = "texture";
    std::string candidate = base;
    // With "a b" and then "a_b" in one dictionary, both give the base "a_b": the first becomes
    // a_b.png, the second finds it used and becomes a_b-2.png.
    for (int n = 2; used.count(candidate) != 0; ++n) candidate = base + "-" + std::to_string(n);
    used.insert(candidate);
    return candidate + ".png";
}

// Every output is checked before the first is written, so a refusal leaves
// the folder as it was.
int UnpackFiles(const std::string& in, const std::string& folder, bool force) {
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(in, textures, error)) return Fail(error);
    std::error_code failure;
    fs::create_directories(folder, failure);
    // The folder itself is tested, because create_directories also returns false when the folder
    // was already there.
    if (!fs::is_directory(folder)) return Fail("cannot create folder " + folder);
    std::set<std::string> used;
    std::vector<std::string> outputs;
    for (const TxdTexture& texture : textures) {
        // Nothing is written yet, so CheckTxdOutput cannot see two textures claiming one file; the
        // shared set keeps their names apart. outputs[i] belongs to textures[i].
        outputs.push_back((fs::path(folder) / FileNameFor(texture.name, used)).string());
        if (!CheckTxdOutput(outputs.back(), {in}, force, error)) return Fail(error);
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        TxdTexture& texture = textures[i];
        // The pixels are moved out, not copied, so this texture's rgba must not be used
        // afterwards.
        if (!WritePngFile(outputs[i], {texture.width, texture.height, std::move(texture.rgba)},
                          error))
            return Fail(error);
        // Printed after each write, so if a later one fails, stdout still names the files that
        // were finished.
        std::printf("%s\n", outputs[i].c_str());
    }
    return ExitDone;
}

int Unpack(int argc, char** argv) {
    TxdArguments arguments;
    if (!ParseArguments(argc, argv, false, true, arguments) || arguments.paths.size() != 2)
        return Usage();
    return UnpackFiles(arguments.paths[0], arguments.paths[1], arguments.force);
}

int List(int argc, char** argv) {
    TxdArguments arguments;
    if (!ParseArguments(argc, argv, false, false, arguments) || arguments.paths.size() != 1)
        return Usage();
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(arguments.paths[0], textures, error)) return Fail(error);
    // One line per texture, fields separated by spaces (names hold none when
    // packed here; a skin maker's may).
    for (const TxdTexture& t : textures) {
        // Joined first so the column is padded as a whole: 1024x1024 just fills its 9 characters.
        const std::string size = std::to_string(t.width) + "x" + std::to_string(t.height);
        std::printf("%-31s %-9s %-4s levels %u%s\n", t.name.c_str(), size.c_str(),
                    TxdPixelFormatName(t).c_str(), unsigned(t.levels), t.hasAlpha ? " alpha" : "");
    }
    return ExitDone;
}

}  // namespace

// argv[0] is skipped and argv[1] is the command, so each command gets the words from argv[2] on,
// with argc less by the same two.
int RunTxdTool(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "pack") return Pack(argc - 2, argv + 2);
    if (command == "unpack") return Unpack(argc - 2, argv + 2);
    if (command == "list") return List(argc - 2, argv + 2);
    return Usage();
}
