/*
 * Parses the headers of a Windows executable held in memory and translates addresses of the loaded
 * image back to offsets in the file. ReadPeImage walks the headers front to back, each position
 * computed from fields read before it, and fills the caller's PeImage. PeFileOffsetOf then
 * searches that section list, and PeReadWord32 fetches a number through it, so both find nothing
 * until a parse has succeeded. No state is kept here between calls.
 */
#include "formats/pe_image.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace {

constexpr size_t DosHeaderSize = 64;
constexpr size_t NewHeaderOffsetAt = 0x3C;
constexpr size_t FileHeaderSize = 20;
constexpr size_t SectionHeaderSize = 40;
constexpr uint16_t OptionalMagic32 = 0x10B;
constexpr uint16_t OptionalMagic64 = 0x20B;
// Image base: at 28 in a 32-bit optional header (4 bytes), at 24 in a 64-bit
// one (8 bytes).
constexpr size_t ImageBaseAt32 = 28;
constexpr size_t ImageBaseAt64 = 24;
// The Windows loader refuses more sections than this.
constexpr uint16_t MaxSections = 96;

bool ReadSection(std::span<const uint8_t> file, size_t at, PeSection& section) {
    // Comparing before subtracting keeps the unsigned difference from wrapping. This one check
    // covers the whole entry, so the reads below stay inside the file.
    if (at > file.size() || file.size() - at < SectionHeaderSize) return false;
    const auto* name = reinterpret_cast<const char*>(file.data() + at);
    // A name of eight characters fills its field with no closing zero, hence the fixed end of the
    // search.
    section.name.assign(name, std::find(name, name + 8, '\0'));
    return ReadLe32(file, at + 8, section.virtualSize) &&
           ReadLe32(file, at + 12, section.virtualAddress) &&
           ReadLe32(file, at + 16, section.rawSize) && ReadLe32(file, at + 20, section.rawOffset);
}

}  // namespace

bool ReadPeImage(std::span<const uint8_t> file, PeImage& image, std::string& why) {
    // Drops the result of an earlier call. After a failure the section list is empty, but header
    // fields read up to then stay set.
    image = PeImage{};
    if (file.size() < 2 || file[0] != 'M' || file[1] != 'Z') {
        why = "not a Windows program (no MZ header)";
        return false;
    }
    uint32_t newHeader = 0;
    if (file.size() < DosHeaderSize || !ReadLe32(file, NewHeaderOffsetAt, newHeader)) {
        why = "cut short inside its first header";
        return false;
    }
    uint32_t signature = 0;
    if (!ReadLe32(file, newHeader, signature)) {
        why = "cut short before its PE header";
        return false;
    }
    if (signature != 0x00004550) {  // "PE\0\0"
        why = "not a Windows program (no PE header)";
        return false;
    }
    const size_t fileHeader = size_t(newHeader) + 4;
    uint16_t sectionCount = 0, optionalSize = 0;
    if (!ReadLe16(file, fileHeader, image.machine) ||
        !ReadLe16(file, fileHeader + 2, sectionCount) ||
        !ReadLe16(file, fileHeader + 16, optionalSize) ||
        !ReadLe16(file, fileHeader + 18, image.characteristics)) {
        why = "cut short inside its PE header";
        return false;
    }
    const size_t optional = fileHeader + FileHeaderSize;
    uint16_t magic = 0;
    if (!ReadLe16(file, optional, magic)) {
        why = "cut short before its optional header";
        return false;
    }
    if (magic != OptionalMagic32 && magic != OptionalMagic64) {
        why = "unknown optional header";
        return false;
    }
    image.is64Bit = magic == OptionalMagic64;
    const size_t baseAt = image.is64Bit ? ImageBaseAt64 : ImageBaseAt32;
    bool baseRead;
    if (image.is64Bit) {
        // The base must lie within the declared optional header too, or section table bytes could
        // pass for it. Both layouts need at least 32 bytes: 24 + 8 or 28 + 4.
        baseRead = baseAt + 8 <= optionalSize && ReadLe64(file, optional + baseAt, image.imageBase);
    } else {
        uint32_t base = 0;
        baseRead = baseAt + 4 <= optionalSize && ReadLe32(file, optional + baseAt, base);
        image.imageBase = base;
    }
    if (!baseRead) {
        why = "cut short inside its optional header";
        return false;
    }
    if (sectionCount > MaxSections) {
        why = "more sections than Windows loads";
        return false;
    }
    // The declared size, not a fixed one, locates the table: with the PE header at 0x80, the
    // optional header starts at 0x98, and a size of 0xE0 puts the table at 0x178.
    const size_t table = optional + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        PeSection section;
        if (!ReadSection(file, table + size_t(i) * SectionHeaderSize, section)) {
            why = "cut short inside its section table";
            image.sections.clear();
            return false;
        }
        image.sections.push_back(std::move(section));
    }
    // The loader refuses an image whose sections end past the file.
    for (const PeSection& section : image.sections) {
        // Summed in 64 bits, since 0xFFFFFF00 + 0x200 would wrap to 0x100 in 32 and pass.
        if (uint64_t(section.rawOffset) + section.rawSize > file.size()) {
            why = "cut short inside its sections";
            image.sections.clear();
            return false;
        }
    }
    return true;
}

// The first section whose memory range holds the address decides. With a section at 0x1000, memory
// size 0x1000, raw size 0x200 and raw offset 0x400, address 0x1010 gives 0x410, while 0x1200 gives
// nothing, as no file bytes stand behind it.
std::optional<uint32_t> PeFileOffsetOf(const PeImage& image, uint32_t rva, uint32_t size,
                                       size_t fileSize) {
    for (const PeSection& section : image.sections) {
        if (rva < section.virtualAddress) continue;
        const uint64_t into = uint64_t(rva) - section.virtualAddress;
        // The loader copies the file bytes up to the section's size in memory
        // (its raw size when none is given) and fills the rest with zeros.
        const uint64_t mapped = section.virtualSize == 0
                                    ? section.rawSize
                                    : std::min(section.rawSize, section.virtualSize);
        const uint64_t inMemory = section.virtualSize == 0 ? section.rawSize : section.virtualSize;
        if (into >= inMemory) continue;
        // A range that starts in file bytes but runs into the zero fill is refused whole.
        if (into + size > mapped) return std::nullopt;
        const uint64_t offset = uint64_t(section.rawOffset) + into;
        if (offset + size > fileSize) return std::nullopt;
        return uint32_t(offset);
    }
    return std::nullopt;
}

std::optional<uint32_t> PeReadWord32(std::span<const uint8_t> file, const PeImage& image,
                                     uint32_t rva) {
    // A word in the zero-filled part of a section yields no value, not 0.
    const std::optional<uint32_t> offset = PeFileOffsetOf(image, rva, 4, file.size());
    uint32_t value = 0;
    if (!offset || !ReadLe32(file, *offset, value)) return std::nullopt;
    return value;
}
