// libFuzzer target for the PE image reader: each input is read as a program
// file, then words are read at the release marker addresses and at addresses
// the input's own section table names, as the check command reads them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/host_addresses.h"
#include "formats/pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    PeImage image;
    std::string why;
    if (!ReadPeImage(file, image, why)) return 0;
    for (const HostReleaseMarker& marker : HostReleaseMarkers)
        PeReadWord32(file, image, marker.address - HostImageBase);
    for (const PeSection& section : image.sections) {
        PeReadWord32(file, image, section.virtualAddress);
        PeReadWord32(file, image, section.virtualAddress + section.virtualSize - 4);
        PeReadWord32(file, image, section.virtualAddress + section.rawSize - 2);
    }
    return 0;
}
