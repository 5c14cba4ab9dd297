/*
 * Lays the image out in one growing string, front to back. Image is the general writer, and
 * HostExe and Dll hand it fixed layouts. It goes over the sections twice, first to fill the table
 * with file offsets and then to append the bytes, and the two passes agree only because both round
 * with AlignUp.
 */
#include "tests/support/pe_builder.h"

#include "core/host_addresses.h"

namespace pe {

namespace {

constexpr uint32_t NewHeaderAt = 0x40;
constexpr uint32_t FileAlignment = 0x200;

// Writes the low byte first and grows the string when the field lies past its end, so Image can
// fill the file header before reserving space for it.
void Put16(std::string& out, size_t at, uint16_t value) {
    if (out.size() < at + 2) out.resize(at + 2, '\0');
    out[at] = char(value);
    out[at + 1] = char(value >> 8);
}

void Put32(std::string& out, size_t at, uint32_t value) {
    Put16(out, at, uint16_t(value));
    Put16(out, at + 2, uint16_t(value >> 16));
}

// A value already on a boundary stays: 0x188 gives 0x200, and 0x200 gives 0x200.
uint32_t AlignUp(size_t value) {
    return uint32_t((value + FileAlignment - 1) / FileAlignment * FileAlignment);
}

}  // namespace

std::string Image(const Layout& layout) {
    std::string out(NewHeaderAt, '\0');
    out[0] = 'M';
    out[1] = 'Z';
    Put32(out, 0x3C, NewHeaderAt);
    out += std::string("PE\0\0", 4);
    const size_t fileHeader = out.size();
    const uint16_t optionalSize = layout.is64Bit ? 240 : 224;
    Put16(out, fileHeader, layout.machine);
    Put16(out, fileHeader + 2, uint16_t(layout.sections.size()));
    Put16(out, fileHeader + 16, optionalSize);
    Put16(out, fileHeader + 18, layout.characteristics);
    const size_t optional = fileHeader + 20;
    out.resize(optional + optionalSize, '\0');
    Put16(out, optional, layout.is64Bit ? 0x20B : 0x10B);
    if (layout.is64Bit) {
        Put32(out, optional + 24, uint32_t(layout.imageBase));
        Put32(out, optional + 28, uint32_t(layout.imageBase >> 32));
    } else {
        Put32(out, optional + 28, uint32_t(layout.imageBase));
    }
    const size_t table = out.size();
    out.resize(table + 40 * layout.sections.size(), '\0');
    // The first section starts at the first boundary after the table. For HostExe the headers end
    // at 0x188, so .text lies at 0x200 and .data at 0x7200.
    uint32_t raw = AlignUp(out.size());
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& section = layout.sections[i];
        const size_t entry = table + 40 * i;
        // Takes out as many bytes as it puts in, at most 8, so the string keeps its length and the
        // fields behind the name stay in place.
        out.replace(entry, std::min<size_t>(section.name.size(), 8), section.name, 0, 8);
        const uint32_t size = uint32_t(section.bytes.size());
        Put32(out, entry + 8, section.virtualSize != 0 ? section.virtualSize : size);
        Put32(out, entry + 12, section.virtualAddress);
        Put32(out, entry + 16, size);
        Put32(out, entry + 20, raw);
        raw = AlignUp(raw + size);
    }
    for (const Section& section : layout.sections) {
        // Must land on the offset the table already holds for this section.
        out.resize(AlignUp(out.size()), '\0');
        out += section.bytes;
    }
    return out;
}

std::string HostExe(int32_t release) {
    // Every marker address lies in one page at 0x5C1000..0x5C7FFF, so one code
    // section of 0x7000 bytes holds them all; only the chosen one is set.
    constexpr uint32_t first = 0x5C1000 - HostImageBase;
    std::string code(0x7000, '\x90');
    for (const HostReleaseMarker& marker : HostReleaseMarkers) {
        if (marker.release != release) continue;
        // The image base cancels out, so the offset is the marker address less 0x5C1000.
        Put32(code, marker.address - HostImageBase - first, HostReleaseMarkerValue);
    }
    return Image({.sections = {{".text", first, 0, code}, {".data", 0x600000, 0x2000, "data"}}});
}

std::string Dll() {
    return Image({.imageBase = 0x10000000,
                  .characteristics = 0x2102,
                  .sections = {{".text", 0x1000, 0, std::string(64, '\xC3')}}});
}

}  // namespace pe
