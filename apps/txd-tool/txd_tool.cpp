#include "apps/txd-tool/txd_tool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "formats/png_file.h"
#include "formats/texture_dictionary_format.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
// The name the plug-in looks for.
constexpr const char* DeviceTextureName = "jk_2001";

int Usage() {
    std::fprintf(stderr,
                 "usage: jukelo-sim txd pack IN.png OUT.txd [--name NAME]\n"
                 "       jukelo-sim txd unpack IN.txd OUTDIR\n"
                 "       jukelo-sim txd list IN.txd\n"
                 "pack:   the picture (sides powers of two, 1 to 1024) as one 32-bit\n"
                 "        texture named NAME (jk_2001, the device) in a new dictionary\n"
                 "unpack: every texture's first level as OUTDIR/NAME.png\n"
                 "list:   name, size, pixel format and levels of every texture\n"
                 "exit codes: 0 done, 1 unusable input or unwritable output, 2 usage\n");
    return ExitUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "jukelo-sim txd: %s\n", message.c_str());
    return ExitFailed;
}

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

int Pack(int argc, char** argv) {
    std::string name = DeviceTextureName;
    std::vector<std::string> paths;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--name") {
            if (i + 1 >= argc) return Usage();
            name = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) return Usage();
    if (name.empty() || name.size() > 31) return Fail("the name must be 1 to 31 characters");
    for (const char c : name)
        if (c < 0x21 || c > 0x7E) return Fail("the name must be printable ASCII without spaces");
    RgbaPicture picture;
    std::string error;
    if (!ReadPngFile(paths[0], picture, error)) return Fail(error);
    TxdTexture texture;
    texture.name = name;
    texture.width = picture.width;
    texture.height = picture.height;
    texture.rgba = std::move(picture.rgba);
    const std::vector<uint8_t> bytes = WriteTextureDictionary({texture}, error);
    if (bytes.empty()) return Fail(paths[0] + ": " + error);
    if (!WriteBytes(paths[1], bytes, error)) return Fail(error);
    return ExitDone;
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

int Unpack(int argc, char** argv) {
    if (argc != 2) return Usage();
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(argv[0], textures, error)) return Fail(error);
    std::error_code failure;
    fs::create_directories(argv[1], failure);
    if (!fs::is_directory(argv[1])) return Fail(std::string("cannot create folder ") + argv[1]);
    std::set<std::string> used;
    for (TxdTexture& texture : textures) {
        const std::string path = (fs::path(argv[1]) / FileNameFor(texture.name, used)).string();
        if (!WritePngFile(path, {texture.width, texture.height, std::move(texture.rgba)}, error))
            return Fail(error);
        std::printf("%s\n", path.c_str());
    }
    return ExitDone;
}

int List(int argc, char** argv) {
    if (argc != 1) return Usage();
    std::vector<TxdTexture> textures;
    std::string error;
    if (!ReadDictionaryFile(argv[0], textures, error)) return Fail(error);
    // One line per texture, fields separated by spaces (names hold none when
    // packed here; a skin maker's may).
    for (const TxdTexture& t : textures) {
        const std::string size = std::to_string(t.width) + "x" + std::to_string(t.height);
        std::printf("%-31s %-9s %-4s levels %u%s\n", t.name.c_str(), size.c_str(),
                    TxdPixelFormatName(t).c_str(), unsigned(t.levels), t.hasAlpha ? " alpha" : "");
    }
    return ExitDone;
}

}  // namespace

int RunTxdTool(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "pack") return Pack(argc - 2, argv + 2);
    if (command == "unpack") return Unpack(argc - 2, argv + 2);
    if (command == "list") return List(argc - 2, argv + 2);
    return Usage();
}
