#pragma once

#include <cstddef>

// Writes bytes over code: lifts the protection of every page the bytes touch,
// writes, and gives each page back its own protection. False, with nothing
// written, when a page cannot be made writable or the write is longer than a
// page (the plug-in's writes are a few bytes).
bool WriteCodeBytes(void* target, const void* bytes, size_t size);
