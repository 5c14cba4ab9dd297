/*
 * Checks the reader of Windows program headers against images built in memory, so the tests need
 * no program file on disk. A table of cases pairs each image, whole or damaged at one spot, with
 * either the exact refusal text or the words expected at given addresses, and one parameterized
 * test runs them. A separate test checks the header fields of a 32-bit DLL and a 64-bit image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/host_addresses.h"
#include "formats/pe_image.h"
#include "tests/support/pe_builder.h"

namespace {

using Word = std::optional<uint32_t>;

// The text in why picks the half of the test that runs: with a reason set, words is not looked at,
// so refusal cases leave it out. A nullopt word means the headers read but that address must give
// nothing.
struct PeCase {
    const char* name;
    std::string file;
    std::string why;  // empty: the headers read
    // Addresses relative to the image base and the word read there.
    std::vector<std::pair<uint32_t, Word>> words = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const PeCase& c, std::ostream* out) { *out << c.name; }

constexpr uint32_t Marker100 = 0x5C1E70 - HostImageBase;
constexpr uint32_t Marker120 = 0x5C6FD0 - HostImageBase;
constexpr uint32_t Nops = 0x90909090;

// Writes little-endian into its own copy, so the shared host image stays intact for other cases.
// Four bytes can span two 16-bit fields: 0x010B0010 is stored as 10 00 0B 01, which sets an
// optional header size of 0x10 and overwrites the characteristics after it.
std::string With32(std::string bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

// Where the first section's header starts in a file of pe::Image.
constexpr size_t SectionTableAt = 0x40 + 4 + 20 + 224;

// The cases expect a virtual size of 0 to leave the file bytes as the limit: with "abcdef" a word
// at 0x1002 ends exactly at the sixth byte, while one at 0x1003 needs a seventh.
std::string OneSection(uint32_t virtualSize, const std::string& bytes) {
    return pe::Image({.sections = {{".text", 0x1000, virtualSize, bytes}}});
}

std::vector<PeCase> Cases() {
    const std::string host = pe::HostExe(100);
    return {
        {"release 100 marker through the section table",
         host,
         "",
         {{Marker100, HostReleaseMarkerValue}, {Marker120, Nops}, {0x600000, 0x61746164}}},
        {"release 120 marker", pe::HostExe(120), "", {{Marker120, HostReleaseMarkerValue}}},
        {"address in no section", host, "", {{0x100, std::nullopt}, {0x700000, std::nullopt}}},
        {"word across the end of a section's file bytes",
         OneSection(0, "abcdef"),
         "",
         {{0x1000, 0x64636261}, {0x1002, 0x66656463}, {0x1003, std::nullopt}}},
        {"zero-filled tail past the file bytes",
         OneSection(0x1000, "abcd"),
         "",
         {{0x1000, 0x64636261}, {0x1004, std::nullopt}, {0x1FFC, std::nullopt}}},
        {"memory size shorter than the file bytes",
         OneSection(4, "abcdefgh"),
         "",
         {{0x1000, 0x64636261}, {0x1004, std::nullopt}}},
        {"section bytes cut off by the end of the file", host.substr(0, 0x200 + 0xE72),
         "cut short inside its sections"},
        {"section file offset far past the end", With32(host, SectionTableAt + 20, 0xFFFFFFF0),
         "cut short inside its sections"},
        {"64-bit image",
         pe::Image({.machine = 0x8664, .is64Bit = true, .imageBase = 0x140000000, .sections = {}}),
         ""},
        {"empty file", "", "not a Windows program (no MZ header)"},
        {"text file", "hello, world", "not a Windows program (no MZ header)"},
        {"cut inside the first header", host.substr(0, 40), "cut short inside its first header"},
        {"PE header offset past the end", With32(host, 0x3C, 0x10000),
         "cut short before its PE header"},
        {"PE header offset at the top of the address range", With32(host, 0x3C, 0xFFFFFFFE),
         "cut short before its PE header"},
        {"no PE signature", With32(host, 0x40, 0x00004550 + 1),
         "not a Windows program (no PE header)"},
        {"cut inside the PE header", host.substr(0, 0x40 + 10), "cut short inside its PE header"},
        {"unknown optional header", With32(host, 0x40 + 24, 0x107), "unknown optional header"},
        {"optional header too short for the image base", With32(host, 0x40 + 20, 0x010B0010),
         "cut short inside its optional header"},
        {"cut inside the section table", host.substr(0, SectionTableAt + 50),
         "cut short inside its section table"},
        {"more sections than Windows loads", With32(host, 0x40 + 4, 0x014C | 97u << 16),
         "more sections than Windows loads"},
    };
}

class PeImageRead : public ::testing::TestWithParam<PeCase> {};

TEST_P(PeImageRead, ReadsHeadersAndWordsWithinTheFile) {
    const PeCase& c = GetParam();
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.file.data());
    const std::span<const uint8_t> file(bytes, c.file.size());
    PeImage image;
    std::string why;
    const bool read = ReadPeImage(file, image, why);
    if (!c.why.empty()) {
        EXPECT_FALSE(read);
        EXPECT_EQ(why, c.why);
        // A refused file must not leave a partly filled section list behind.
        EXPECT_TRUE(image.sections.empty());
        return;
    }
    // Stops here on failure, since the word reads below depend on the headers in image.
    ASSERT_TRUE(read) << why;
    for (const auto& [rva, expected] : c.words)
        EXPECT_EQ(PeReadWord32(file, image, rva), expected) << std::hex << "at 0x" << rva;
}

INSTANTIATE_TEST_SUITE_P(Cases, PeImageRead, ::testing::ValuesIn(Cases()));

TEST(PeImageRead, HeaderFields) {
    const std::string dll = pe::Dll();
    const std::string wide =
        pe::Image({.machine = 0x8664, .is64Bit = true, .imageBase = 0x140000000, .sections = {}});
    PeImage image;
    std::string why;
    ASSERT_TRUE(
        ReadPeImage({reinterpret_cast<const uint8_t*>(dll.data()), dll.size()}, image, why));
    EXPECT_EQ(image.machine, PeMachineI386);
    EXPECT_NE(image.characteristics & PeCharacteristicDll, 0);
    EXPECT_FALSE(image.is64Bit);
    EXPECT_EQ(image.imageBase, 0x10000000u);
    ASSERT_EQ(image.sections.size(), 1u);
    EXPECT_EQ(image.sections[0].name, ".text");
    EXPECT_EQ(image.sections[0].rawOffset, 0x200u);

    // Reads into the same image again, so values left from the DLL would show. The base
    // 0x140000000 needs more than 32 bits.
    ASSERT_TRUE(
        ReadPeImage({reinterpret_cast<const uint8_t*>(wide.data()), wide.size()}, image, why));
    EXPECT_TRUE(image.is64Bit);
    EXPECT_EQ(image.imageBase, 0x140000000u);
}

}  // namespace
