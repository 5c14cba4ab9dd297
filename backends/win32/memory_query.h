#pragma once

#include <cstddef>
#include <cstdint>

// Whether `size` bytes at `address` are committed memory that can be read
// without a fault.
bool IsReadable(uintptr_t address, size_t size);
// Whether `address` is committed memory that may be executed.
bool IsExecutable(uintptr_t address);
