#pragma once

// The harness's implementations of the host's functions, with the host's
// calling conventions. Each call is logged; arguments that the host could not
// use (an unreadable pointer, a number that is not finite, a sprite without
// the device texture) are collected as faults.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/win32/host_facts.h"

struct HostFunctionJump {
    uint32_t address;
    uintptr_t implementation;
};
const std::vector<HostFunctionJump>& HostFunctionJumps();

struct DrawCall {
    bool sprite;  // false: a filled rectangle
    host::Rect rect;
    host::Colour colour;
};

struct HostCalls {
    std::vector<DrawCall> draws;
    std::vector<std::string> printed;
    std::vector<std::string> faults;
    int dictionariesLoaded = 0;
    int dictionariesDestroyed = 0;
};
HostCalls& RecordedHostCalls();
void ClearRecordedHostCalls();

// The handles the harness's host gives out for the device's texture.
void* HarnessDictionary();
void* HarnessTexture();

bool IsReadable(const void* address, size_t size);
