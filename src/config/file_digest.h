#pragma once

#include <cstdint>

// What a file holds, in short: its length and a 64-bit hash of its bytes.
// Two reads that give the same digest read the same bytes (a chance
// collision aside), without keeping either copy.
struct FileDigest {
    uint64_t size = 0;
    uint64_t hash = 0;
};

inline bool operator==(const FileDigest& a, const FileDigest& b) {
    return a.size == b.size && a.hash == b.hash;
}

struct SettingsLineWalk;

// Reads the whole file once through a fixed buffer; nothing is allocated.
// False when it cannot be opened or read to its end. Every piece read is also
// handed to `lines` when one is given (the walk is not ended).
bool ReadFileDigest(const char* path, FileDigest* digest, SettingsLineWalk* lines = nullptr);
