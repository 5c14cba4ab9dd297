#pragma once

#include <cstddef>
#include <cstdint>

// One playable file of a folder station. The first five fields keep the layout
// of an entry of the host's own user-track list, because the host walks these
// records in place; the fields from reserved3 on are ours.
struct TrackRecord {
    char path[260];
    int32_t lengthMs;
    int32_t reserved1;
    TrackRecord* next;
    void* reserved2;
    int32_t reserved3;
    char* title;
    char* artist;
    char* album;
    TrackRecord* prev;
};

#if defined(_WIN32) && defined(__i386__)
static_assert(offsetof(TrackRecord, path) == 0);
static_assert(offsetof(TrackRecord, lengthMs) == 260);
static_assert(offsetof(TrackRecord, reserved1) == 264);
static_assert(offsetof(TrackRecord, next) == 268);
static_assert(offsetof(TrackRecord, reserved2) == 272);
#endif
