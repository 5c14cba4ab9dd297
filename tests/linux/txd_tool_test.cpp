// "jukelo-sim txd": pack, unpack and list as a skin maker runs them.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/texture_dictionary_format.h"
#include "tests/linux/sim_program.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/txd_builder.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool's pack, unpack and list commands as whole program runs and judges each by its exit
// status, a fragment of its output and the files it leaves behind. Inputs are made in a temporary
// folder: pictures through libpng, dictionaries through the txd builder, and bare PNG headers
// chunk by chunk. What pack writes is read back by ReadTextureDictionary as well as by the tool's
// own list and unpack, and compared with the pixels that went in. The tests of refusals first put
// known content at the output path and compare it after the run.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The output's lines with runs of spaces made one.
std::vector<std::string> Lines(const std::string& output) {
    // Starting with one empty line keeps lines.back() valid from the first character on, and
    // element 0 exists even for empty output. "a\nb\n" gives "a", "b" and a last empty line.
    std::vector<std::string> lines(1);
    for (const char c : output) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != ' ' || (!lines.back().empty() && lines.back().back() != ' '))
            lines.back() += c;
    }
    return lines;
}

// The empty first argument is the command prefix, where the test of unreadable inputs passes a
// time limit.
SimRun Txd(const std::string& arguments) { return RunSim("", "txd " + arguments); }

std::vector<uint8_t> Pixels(uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba;
    // The first pixel is 5, 18, 31, 44. As 13 is odd, the bytes repeat only after 256, so in the
    // small pictures used here swapped channels, pixels or rows show up in a comparison. The alpha
    // varies as well.
    for (uint32_t i = 0; i < width * height * 4; ++i) rgba.push_back(uint8_t(i * 13 + 5));
    return rgba;
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function, and the
// calling test runs on.
void WritePng(const fs::path& path, uint32_t width, uint32_t height,
              const std::vector<uint8_t>& rgba) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // The zero before the pixels keeps libpng from converting to 8 bits, the one after them is a
    // row stride of zero, meaning rows without padding.
    ASSERT_NE(png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr),
              0);
}

// Gives an empty vector and leaves width and height alone when the file is missing or broken, so a
// comparison with real pixels fails.
std::vector<uint8_t> ReadPng(const fs::path& path, uint32_t& width, uint32_t& height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return {};
    // Must stand between the two libpng calls: the first fills in the file's own format, and both
    // the buffer size and the conversion follow the one set here. A 4x2 picture then takes 32
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
    width = image.width;
    height = image.height;
    return pixels;
}

// A missing file reads as an empty string, so comparing with known text also proves that the file
// is still there.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the tool is started.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(TxdTool, PackListUnpackGiveBackThePicture) {
    TempDir dir;
    const std::vector<uint8_t> rgba = Pixels(4, 2);
    // The space in the name checks that a quoted path reaches the tool as one argument.
    WritePng(dir.path() / "in picture.png", 4, 2, rgba);
    const fs::path txd = dir.path() / "out.txd";

    const SimRun pack =
        Txd("pack " + Quoted(dir.path() / "in picture.png") + " " + Quoted(txd) + " --name skin_a");
    ASSERT_EQ(pack.status, 0) << pack.output;
    std::vector<TxdTexture> textures;
    std::string why;
    // Held in a variable of its own because the span below only points into it.
    const std::string bytes = ReadText(txd);
    ASSERT_TRUE(ReadTextureDictionary(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), textures, why))
        << why;
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].name, "skin_a");
    EXPECT_EQ(textures[0].rgba, rgba);

    const SimRun list = Txd("list " + Quoted(txd));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(Lines(list.output)[0], "skin_a 4x2 8888 levels 1 alpha") << list.output;

    // The test does not make "out dir" itself; unpack has to. The picture's file name comes from
    // the texture's name.
    const SimRun unpack = Txd("unpack " + Quoted(txd) + " " + Quoted(dir.path() / "out dir"));
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    uint32_t width = 0, height = 0;
    EXPECT_EQ(ReadPng(dir.path() / "out dir" / "skin_a.png", width, height), rgba);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 2u);
}

TEST(TxdTool, PackNamesTheDeviceTextureByDefault) {
    TempDir dir;
    WritePng(dir.path() / "in.png", 2, 2, Pixels(2, 2));
    ASSERT_EQ(
        Txd("pack " + Quoted(dir.path() / "in.png") + " " + Quoted(dir.path() / "o.txd")).status,
        0);
    EXPECT_NE(Txd("list " + Quoted(dir.path() / "o.txd")).output.find("jk_2001"),
              std::string::npos);
}

TEST(TxdTool, ASkinMakersOwnFileIsListedAndUnpackedWhole) {
    TempDir dir;
    txd::Block dxt;
    dxt.name = "dial/needle";  // not a file name as it is
    dxt.rasterFormat = 0x0200;
    dxt.depth = 16;
    // At 4x4 the picture is a single DXT1 block of 8 bytes. The smaller levels, 2x2 and 1x1, still
    // take a whole block each, hence three entries of 8 bytes.
    dxt.width = dxt.height = 4;
    dxt.compression = 1;
    dxt.levels = 3;
    // The two colours are little-endian 5-6-5 values: 0xF800 is pure red, 0x001F pure blue. The
    // four index bytes are zero, so all sixteen pixels take the first colour, the 255, 0, 0, 255
    // expected below.
    dxt.levelData = {{0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, txd::Bytes(8, 0), txd::Bytes(8, 0)};
    txd::Block palette;
    // The same name again, so that the two pictures would land in one file if unpack did not tell
    // them apart.
    palette.name = "dial/needle";
    palette.rasterFormat = 0x2500;
    palette.depth = 8;
    // 256 entries of 4 bytes, all 0x80; index 7, the only pixel, therefore gives 0x80 in all four
    // channels.
    palette.palette = txd::Bytes(1024, 0x80);
    palette.levelData = {{7}};
    WriteBytes(dir.path() / "skin.txd", txd::File({dxt, palette}));

    const SimRun list = Txd("list " + Quoted(dir.path() / "skin.txd"));
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(Lines(list.output)[0], "dial/needle 4x4 DXT1 levels 3 alpha") << list.output;
    EXPECT_EQ(Lines(list.output)[1], "dial/needle 1x1 PAL8 levels 1 alpha") << list.output;

    const SimRun unpack =
        Txd("unpack " + Quoted(dir.path() / "skin.txd") + " " + Quoted(dir.path() / "out"));
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> first =
        ReadPng(dir.path() / "out" / "dial_needle.png", width, height);
    // 4 x 4 pixels of 4 bytes. An assertion, because the next check reads four bytes from the
    // vector, which is empty if the file could not be read.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // The slash has become an underscore, and the second texture of that name has got "-2".
    EXPECT_EQ(ReadPng(dir.path() / "out" / "dial_needle-2.png", width, height),
              (std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80}));
}

// CRC-32 as PNG chunks carry it.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast stops a negative char from being sign-extended into the upper 24 bits.
        crc ^= uint8_t(c);
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The braces build the string from four characters, so zero bytes are kept: 2048 gives 00 00 08
// 00.
std::string BigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The length counts the data alone, while the checksum covers type and data but not the length.
std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian(uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// The start of a PNG of `side` x `side` RGBA pixels: its header is whole, its
// pixel data a few bytes. Only a reader that decodes before it looks at the
// size needs more.
std::string PngHeaderOnly(uint32_t side) {
    // The explicit 5 is needed because the literal holds NULs, at which the string would otherwise
    // end. With the two sizes the header has the 13 bytes PNG asks for.
    const std::string header = BigEndian(side) + BigEndian(side) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", std::string("\x78\x9C", 2)) + PngChunk("IEND", "");
}

// Inputs the tool refuses before it reads them: no folder, pipe or device,
// no file above the size read at most, no picture above the size the host
// loads, each with a message and exit 1. (A pipe nobody writes would block a
// reader for good; the run is cut short should it try.)
TEST(TxdTool, UnreadableInputsAreRefusedBeforeTheyAreRead) {
    TempDir dir;
    dir.MakeDir("folder.txd");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.txd").c_str(), 0600), 0);
    { std::ofstream huge(dir.path() / "huge.txd", std::ios::binary); }
    // One byte over the limit: 134,217,729.
    fs::resize_file(dir.path() / "huge.txd", (uintmax_t(128) << 20) + 1);  // sparse
    dir.WriteFile("huge.png", PngHeaderOnly(8192));
    dir.WriteFile("wide.png", PngHeaderOnly(2048));
    dir.WriteFile("out.txd", "an earlier file");
    const struct {
        const char* command;
        const char* path;
        const char* message;
    } cases[] = {
        {"list", "folder.txd", "is a folder"},
        {"unpack", "folder.txd", "is a folder"},
        {"list", "pipe.txd", "not a regular file"},
        {"unpack", "pipe.txd", "not a regular file"},
        {"list", "/dev/null", "not a regular file"},
        {"list", "huge.txd", "more than the 128 MB"},
        {"pack", "folder.txd", "is a folder"},
        {"pack", "huge.png", "size 8192x8192 is too large"},
        {"pack", "wide.png", "size 2048x2048 is too large"},
    };
    for (const auto& c : cases) {
        // Absolute paths such as /dev/null are taken as they are; the others lie in the temporary
        // folder.
        const std::string input = c.path[0] == '/' ? c.path : (dir.path() / c.path).string();
        SCOPED_TRACE(std::string(c.command) + " " + input);
        // Pack gets --force so that the existing out.txd cannot be the reason for the refusal;
        // list takes no output at all.
        const std::string output =
            std::string(c.command) == "pack"     ? Quoted(dir.path() / "out.txd") + " --force"
            : std::string(c.command) == "unpack" ? Quoted(dir.path() / "unpacked")
                                                 : std::string();
        // When the time is up, timeout ends the run with status 124, which fails the check for 1
        // instead of hanging the test.
        const SimRun run = RunSim(
            "timeout 20", "txd " + std::string(c.command) + " " + Quoted(input) + " " + output);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(ReadText(dir.path() / "out.txd"), "an earlier file");
    }
}

// A file that exists is replaced only with --force; an input never.
TEST(TxdTool, ExistingFilesAreReplacedOnlyWhenForcedAndInputsNever) {
    TempDir dir;
    const std::vector<uint8_t> rgba = Pixels(2, 2);
    WritePng(dir.path() / "in.png", 2, 2, rgba);
    const fs::path txd = dir.path() / "skin.txd";
    // Packed without --name, so the texture is called jk_2001 and unpacking it collides with the
    // jk_2001.png written below.
    ASSERT_EQ(Txd("pack " + Quoted(dir.path() / "in.png") + " " + Quoted(txd)).status, 0);
    const std::string packed = ReadText(txd);
    const std::string picture = ReadText(dir.path() / "in.png");
    dir.WriteFile("out/jk_2001.png", "the skin maker's own picture");
    dir.WriteFile("out.txd", "an earlier file");

    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    // The third case breaks both rules, as its output exists and is also its input; the message
    // about the input is the one expected. The fourth shows that --force does not lift that rule.
    const Case refused[] = {
        {"unpack " + Quoted(txd) + " " + Quoted(dir.path() / "out"), 1, "exists"},
        {"pack " + Quoted(dir.path() / "in.png") + " " + Quoted(dir.path() / "out.txd"), 1,
         "exists"},
        {"pack " + Quoted(dir.path() / "in.png") + " " + Quoted(dir.path() / "in.png"), 1,
         "is an input"},
        {"pack " + Quoted(dir.path() / "in.png") + " " + Quoted(dir.path() / "in.png") + " --force",
         1, "is an input"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.arguments);
        const SimRun run = Txd(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(ReadText(dir.path() / "out" / "jk_2001.png"), "the skin maker's own picture");
        EXPECT_EQ(ReadText(dir.path() / "out.txd"), "an earlier file");
        EXPECT_EQ(ReadText(dir.path() / "in.png"), picture);
    }

    ASSERT_EQ(Txd("unpack " + Quoted(txd) + " " + Quoted(dir.path() / "out") + " --force").status,
              0);
    uint32_t width = 0, height = 0;
    EXPECT_EQ(ReadPng(dir.path() / "out" / "jk_2001.png", width, height), rgba);
    ASSERT_EQ(Txd("pack " + Quoted(dir.path() / "in.png") + " " + Quoted(dir.path() / "out.txd") +
                  " --force")
                  .status,
              0);
    // Expects the same picture to pack to the same bytes each time, whatever the output file is
    // called.
    EXPECT_EQ(ReadText(dir.path() / "out.txd"), packed);
}

struct ErrorCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::string arguments;  // DIR stands for the test's folder
    int status;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase; failures then show the case's name.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class TxdToolErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(TxdToolErrors, FailWithAMessageAndLeaveTheOutputAlone) {
    const ErrorCase& c = GetParam();
    TempDir dir;
    WritePng(dir.path() / "ok.png", 2, 2, Pixels(2, 2));
    // Only the width, 3, is not a power of two.
    WritePng(dir.path() / "odd.png", 3, 2, Pixels(3, 2));
    dir.WriteFile("broken.txd", "not a dictionary at all");
    dir.WriteFile("out.txd", "an earlier file");
    std::string arguments = c.arguments;
    // Replaces every DIR, as in "list DIR/out.txd DIR/out.txd". The loop ends only if the folder's
    // own path does not contain "DIR", and that path goes in unquoted, so it must hold no spaces.
    for (size_t at; (at = arguments.find("DIR")) != std::string::npos;)
        arguments.replace(at, 3, dir.str());
    const SimRun run = Txd(arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadText(dir.path() / "out.txd"), "an earlier file");
    EXPECT_FALSE(fs::exists(dir.path() / "out.txd.part"));
}

// Status 2 goes with a command line the tool cannot make sense of, status 1 with a well-formed one
// that fails. Several pack rows name the existing out.txd without --force and still expect their
// own message, so those checks must speak up even though the output exists. The long name has 32
// characters, one too many.
INSTANTIATE_TEST_SUITE_P(
    All, TxdToolErrors,
    testing::Values(
        ErrorCase{"NoCommand", "", 2, "usage: jukelo-sim txd pack"},
        ErrorCase{"UnknownCommand", "frob DIR/ok.png", 2, "usage:"},
        ErrorCase{"PackWithoutOutput", "pack DIR/ok.png", 2, "usage:"},
        ErrorCase{"NameWithoutValue", "pack DIR/ok.png DIR/out.txd --name", 2, "usage:"},
        ErrorCase{"UnknownOption", "pack DIR/ok.png DIR/out.txd --mips", 2, "usage:"},
        ErrorCase{"ListTwoFiles", "list DIR/out.txd DIR/out.txd", 2, "usage:"},
        ErrorCase{"MissingPicture", "pack DIR/none.png DIR/out.txd", 1, "not a readable PNG"},
        ErrorCase{"NotAPicture", "pack DIR/broken.txd DIR/out.txd", 1, "not a readable PNG"},
        ErrorCase{"SizeNotAPowerOfTwo", "pack DIR/odd.png DIR/out.txd", 1, "power of two"},
        ErrorCase{"NameTooLong", "pack DIR/ok.png DIR/out.txd --name " + std::string(32, 'n'), 1,
                  "1 to 31 characters"},
        ErrorCase{"NameWithSpace", "pack DIR/ok.png DIR/out.txd --name 'a b'", 1, "printable"},
        ErrorCase{"OutputFolderMissing", "pack DIR/ok.png DIR/no/such/out.txd", 1, "cannot write"},
        ErrorCase{"ListBroken", "list DIR/broken.txd", 1, "not a texture dictionary"},
        ErrorCase{"ListMissing", "list DIR/none.txd", 1, "cannot open"},
        ErrorCase{"UnpackBroken", "unpack DIR/broken.txd DIR/unpacked", 1,
                  "not a texture dictionary"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
