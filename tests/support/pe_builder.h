#pragma once

// Builds small Windows program files (PE images) for tests: a DOS header, the
// PE header, an optional header with the chosen image base and a section
// table, then each section's file bytes at a 512-byte boundary.

#include <cstdint>
#include <string>
#include <vector>

namespace pe {

struct Section {
    std::string name;
    uint32_t virtualAddress;  // relative to the image base
    uint32_t virtualSize;     // 0 = the size of `bytes`
    std::string bytes;        // its file bytes
};

struct Layout {
    uint16_t machine = 0x014C;  // 32-bit x86
    bool is64Bit = false;
    uint64_t imageBase = 0x400000;
    uint16_t characteristics = 0x0102;  // executable, 32-bit
    std::vector<Section> sections;
};

std::string Image(const Layout& layout);

// A host executable with the release marker value at the marker address of
// `release` (100, 110 or 120), or none at all for 0, inside a code section of
// one page around it. The section's file offset differs from its address.
std::string HostExe(int32_t release);

// A 32-bit library of one small section.
std::string Dll();

}  // namespace pe
