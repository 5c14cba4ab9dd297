#include "apps/txd-tool/txd_tool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "apps/command-line/command_line.h"
#include "apps/txd-tool/txd_files.h"
#include "formats/png_file.h"
#include "formats/texture_dictionary_format.h"

namespace fs = std::filesystem;

namespace {

// The name the plug-in looks for.
constexpr const char* DeviceTextureName = "jk_2001";

// The program's command line, for the messages: "jukelo-sim txd pack" or
// "jukelo-txd pack". Set while a request runs.
const CLI::App* RunningCommand = nullptr;

int Fail(const std::string& message) { return CommandFailure(*RunningCommand, message); }

int BadName(const std::string& message) { return UsageError(*RunningCommand, "--name: " + message); }

// Written beside the target and renamed over it, so a failed write leaves
// an earlier file whole.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
        error = path + ": not a texture dictionary the host loads: " + error;
        return false;
    }
    return true;
}

// The picture's size is read from its header and refused before the picture
// is decoded: a large one would take hundreds of megabytes first.
int PackFiles(const std::string& in, const std::string& out, const std::string& name, bool force) {
    if (name.empty() || name.size() > 31) return BadName("the name must be 1 to 31 characters");
    for (const char c : name)
        if (c < 0x21 || c > 0x7E) return BadName("the name must be printable ASCII without spaces");
    std::string error;
    if (!CheckTxdInput(in, error)) return Fail(error);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadPngSize(in, width, height, error)) return Fail(error);
    if (const std::string problem = TxdSizeProblem(width, height); !problem.empty())
        return Fail(in + ": " + problem);
    if (!CheckTxdOutput(out, {in}, force, error)) return Fail(error);
    RgbaPicture picture;
    if (!ReadPngFile(in, picture, error)) return Fail(error);
    TxdTexture texture;
    texture.name = name;
    texture.width = picture.width;
    texture.height = picture.height;
    texture.rgba = std::move(picture.rgba);
    const std::vector<uint8_t> bytes = WriteTextureDictionary({texture}, error);
    if (bytes.empty()) return Fail(in + ": " + error);
    if (!WriteBytes(out, bytes, error)) return Fail(error);
    return ExitSuccess;
}

// A file name for a texture name: letters, digits, '-', '_' and '.' kept,
// anything else '_'; a second texture of the same name gets a number.
std::string FileNameFor(const std::string& name, std::set<std::string>& used) {
    std::string base;
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        base += keep ? c : '_';
    }
    if (base.empty() || base.find_first_not_of('.') == std::string::npos) base = "texture";
    std::string candidate = base;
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
    if (!fs::is_directory(folder)) return Fail("cannot create folder " + folder);
    std::set<std::string> used;
    std::vector<std::string> outputs;
    for (const TxdTexture& texture : textures) {
        outputs.push_back((fs::path(folder) / FileNameFor(texture.name, used)).string());
        if (!CheckTxdOutput(outputs.back(), {in}, force, error)) return Fail(error);
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        TxdTexture& texture = textures[i];
        if (!WritePngFile(outputs[i], {texture.width, texture.height, std::move(texture.rgba)},
                          error))
            return Fail(error);
        std::printf("%s\n", outputs[i].c_str());
    }
    return ExitSuccess;
}

int ListFile(const std::string& in) {
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(in, textures, error)) return Fail(error);
    // One line per texture, fields separated by spaces (names hold none when
    // packed here; a skin maker's may).
    for (const TxdTexture& t : textures) {
        const std::string size = std::to_string(t.width) + "x" + std::to_string(t.height);
        std::printf("%-31s %-9s %-4s levels %u%s\n", t.name.c_str(), size.c_str(),
                    TxdPixelFormatName(t).c_str(), unsigned(t.levels), t.hasAlpha ? " alpha" : "");
    }
    return ExitSuccess;
}

}  // namespace

void AddTxdCommands(CLI::App& app, TxdRequest& request) {
    // Set before the subcommands are added: they take it over.
    app.footer("Exit codes: 0 done, 1 unusable input or unwritable output, 2 bad usage.");
    // At most one; none is answered after parsing, so that a mistyped command
    // is named as the argument not expected rather than as a missing one.
    app.require_subcommand(0, 1);
    request.name = DeviceTextureName;
    CLI::App* pack = app.add_subcommand(
        "pack", "The picture (sides powers of two, 1 to 1024) as one 32-bit texture in a new "
                "dictionary.");
    pack->add_option("IN.png", request.input, "the picture")->required();
    pack->add_option("OUT.txd", request.output, "the dictionary to write")->required();
    pack->add_option("--name", request.name, "the texture's name (jk_2001, the device)");
    pack->add_flag("--force", request.force, "replace OUT.txd if it exists");
    CLI::App* unpack =
        app.add_subcommand("unpack", "Every texture's first level as OUTDIR/NAME.png.");
    unpack->add_option("IN.txd", request.input, "the dictionary")->required();
    unpack->add_option("OUTDIR", request.output, "the folder for the pictures")->required();
    unpack->add_flag("--force", request.force, "replace pictures that exist (never IN.txd)");
    CLI::App* list =
        app.add_subcommand("list", "Name, size, pixel format and levels of every texture.");
    list->add_option("IN.txd", request.input, "the dictionary")->required();
    for (CLI::App* command : {pack, unpack, list})
        command->callback([&request, command] { request.command = command->get_name(); });
}

int RunTxdRequest(const CLI::App& app, const TxdRequest& request) {
    if (request.command.empty())
        return UsageError(app, "a command is required: pack, unpack or list");
    RunningCommand = &app;
    if (request.command == "pack")
        return PackFiles(request.input, request.output, request.name, request.force);
    if (request.command == "unpack") return UnpackFiles(request.input, request.output, request.force);
    return ListFile(request.input);
}
