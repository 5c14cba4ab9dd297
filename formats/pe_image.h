#pragma once

// A Windows program or library file (PE image) read in memory: its headers and
// section table, enough to find which file bytes the loader places at a given
// address. Every read is checked against the bytes present; a damaged or cut
// file is refused with a reason, never read past its end. No file access here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr uint16_t PeMachineI386 = 0x014C;
inline constexpr uint16_t PeCharacteristicDll = 0x2000;

struct PeSection {
    std::string name;             // up to 8 characters
    uint32_t virtualAddress = 0;  // relative to the image base
    uint32_t virtualSize = 0;
    uint32_t rawOffset = 0;  // where its bytes start in the file
    uint32_t rawSize = 0;
};

struct PeImage {
    uint16_t machine = 0;
    uint16_t characteristics = 0;
    bool is64Bit = false;    // PE32+ optional header
    uint64_t imageBase = 0;  // the preferred load address
    std::vector<PeSection> sections;
};

// Reads the headers and the section table. False with `why` in plain words
// when the file is not a PE image, or is cut short inside its headers or
// before the end of a section.
bool ReadPeImage(std::span<const uint8_t> file, PeImage& image, std::string& why);

// The file offset of the `size` bytes the loader places at `rva` (an address
// relative to the image base), when one section's file bytes hold all of them.
// None for bytes that the loader fills with zeros or that lie past the file.
std::optional<uint32_t> PeFileOffsetOf(const PeImage& image, uint32_t rva, uint32_t size,
                                       size_t fileSize);

// The little-endian 32-bit value at `rva`, as PeFileOffsetOf finds it.
std::optional<uint32_t> PeReadWord32(std::span<const uint8_t> file, const PeImage& image,
                                     uint32_t rva);
