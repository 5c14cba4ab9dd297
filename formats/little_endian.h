#pragma once

// Little-endian numbers in the bytes of Windows file formats (executables,
// texture dictionaries). The Load functions read bytes the caller has already
// checked are there; the Read functions check it themselves.

#include <cstddef>
#include <cstdint>
#include <span>

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// False, with `value` untouched, when the bytes at `at` are not all there.
inline bool ReadLe16(std::span<const uint8_t> bytes, size_t at, uint16_t& value) {
    if (at > bytes.size() || bytes.size() - at < 2) return false;
    value = LoadLe16(bytes.data() + at);
    return true;
}

inline bool ReadLe32(std::span<const uint8_t> bytes, size_t at, uint32_t& value) {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    value = LoadLe32(bytes.data() + at);
    return true;
}

inline bool ReadLe64(std::span<const uint8_t> bytes, size_t at, uint64_t& value) {
    uint32_t low = 0, high = 0;
    if (!ReadLe32(bytes, at, low) || !ReadLe32(bytes, at + 4, high)) return false;
    value = uint64_t(high) << 32 | low;
    return true;
}
