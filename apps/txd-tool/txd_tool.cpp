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
#include "formats/png_file.h"
#include "formats/texture_dictionary_format.h"

namespace fs = std::filesystem;

namespace {

// The name the plug-in looks for.
constexpr const char* DeviceTextureName = "jk_2001";

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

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
    if (!ReadBytes(path, bytes, error)) return false;
    if (!ReadTextureDictionary(bytes, textures, error)) {
        error = path + ": not a texture dictionary the host loads: " + error;
        return false;
    }
    return true;
}

int Pack(const CLI::App& app, const TxdRequest& request) {
    const std::string& name = request.name;
    if (name.empty() || name.size() > 31)
        return UsageError(app, "--name: the name must be 1 to 31 characters");
    for (const char c : name)
        if (c < 0x21 || c > 0x7E)
            return UsageError(app, "--name: the name must be printable ASCII without spaces");
    RgbaPicture picture;
    std::string error;
    if (!ReadPngFile(request.input, picture, error)) return CommandFailure(app, error);
    TxdTexture texture;
    texture.name = name;
    texture.width = picture.width;
    texture.height = picture.height;
    texture.rgba = std::move(picture.rgba);
    const std::vector<uint8_t> bytes = WriteTextureDictionary({texture}, error);
    if (bytes.empty()) return CommandFailure(app, request.input + ": " + error);
    if (!WriteBytes(request.output, bytes, error)) return CommandFailure(app, error);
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

int Unpack(const CLI::App& app, const TxdRequest& request) {
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(request.input, textures, error)) return CommandFailure(app, error);
    std::error_code failure;
    fs::create_directories(request.output, failure);
    if (!fs::is_directory(request.output))
        return CommandFailure(app, "cannot create folder " + request.output);
    std::set<std::string> used;
    for (TxdTexture& texture : textures) {
        const std::string path =
            (fs::path(request.output) / FileNameFor(texture.name, used)).string();
        if (!WritePngFile(path, {texture.width, texture.height, std::move(texture.rgba)}, error))
            return CommandFailure(app, error);
        std::printf("%s\n", path.c_str());
    }
    return ExitSuccess;
}

int List(const CLI::App& app, const TxdRequest& request) {
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(request.input, textures, error)) return CommandFailure(app, error);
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
    // At most one; none is answered after parsing, so that a mistyped command
    // is named as the argument not expected rather than as a missing one.
    app.require_subcommand(0, 1);
    // Set before the subcommands are added: they take it over.
    app.footer("Exit codes: 0 done, 1 unusable input or unwritable output, 2 bad usage.");
    request.name = DeviceTextureName;
    CLI::App* pack = app.add_subcommand(
        "pack", "The picture (sides powers of two, 1 to 1024) as one 32-bit texture in a new "
                "dictionary.");
    pack->add_option("IN.png", request.input, "the picture")->required();
    pack->add_option("OUT.txd", request.output, "the dictionary to write")->required();
    pack->add_option("--name", request.name, "the texture's name (jk_2001, the device)");
    CLI::App* unpack =
        app.add_subcommand("unpack", "Every texture's first level as OUTDIR/NAME.png.");
    unpack->add_option("IN.txd", request.input, "the dictionary")->required();
    unpack->add_option("OUTDIR", request.output, "the folder for the pictures")->required();
    CLI::App* list =
        app.add_subcommand("list", "Name, size, pixel format and levels of every texture.");
    list->add_option("IN.txd", request.input, "the dictionary")->required();
    for (CLI::App* command : {pack, unpack, list})
        command->callback([&request, command] { request.command = command->get_name(); });
}

int RunTxdRequest(const CLI::App& app, const TxdRequest& request) {
    if (request.command.empty())
        return UsageError(app, "a command is required: pack, unpack or list");
    if (request.command == "pack") return Pack(app, request);
    if (request.command == "unpack") return Unpack(app, request);
    return List(app, request);
}
