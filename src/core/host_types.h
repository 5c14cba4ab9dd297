#pragma once

#include <cstdint>

// Opaque handles the host and its sound library hand out. The plug-in only
// stores and passes them back.
struct HostDriverObject;
struct HostStreamObject;
struct HostTextureObject;
struct HostDictionaryObject;
using DriverHandle = HostDriverObject*;
using StreamHandle = HostStreamObject*;
using TextureHandle = HostTextureObject*;
using DictionaryHandle = HostDictionaryObject*;

struct RGBA {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// Screen pixels, y growing downwards; stored left, bottom, right, top as the
// host keeps its rectangles (bottom is the larger y).
struct HostRect {
    float left;
    float bottom;
    float right;
    float top;
};

// The host's sprite object: one field, the texture it draws.
struct HostSprite {
    TextureHandle texture;
};

// Every call instruction of the host's code that reaches its music routine,
// as the backend found them by reading the host's code.
struct HostMusicCalls {
    bool searched;       // the host's code could be read whole
    int32_t count;       // calls (and jumps) that reach the routine
    uint32_t otherSite;  // the first of them other than the host's known call; 0 when none
};

static_assert(sizeof(RGBA) == 4);
static_assert(sizeof(HostRect) == 16);
static_assert(sizeof(HostSprite) == sizeof(void*));
