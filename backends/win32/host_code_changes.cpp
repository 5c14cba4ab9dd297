#include "backends/win32/host_code_changes.h"

#include <cstring>

#include "backends/win32/code_write.h"

namespace {

struct CodeChange {
    uintptr_t at;
    size_t size;
    uint8_t original[8];
    uint8_t written[8];
};

// The plug-in changes nine places at most; each is remembered once however
// often it is written (the music routine's first byte goes back and forth).
constexpr size_t Capacity = 16;
CodeChange changes[Capacity];
size_t changeCount = 0;

CodeChange* Find(uintptr_t at, size_t size) {
    for (size_t i = 0; i < changeCount; ++i)
        if (changes[i].at == at && changes[i].size == size) return &changes[i];
    return nullptr;
}

}  // namespace

bool ChangeCode(uintptr_t at, const void* bytes, size_t size) {
    if (size == 0 || size > sizeof changes[0].written) return false;
    CodeChange* change = Find(at, size);
    const bool first = change == nullptr;
    if (first) {
        if (changeCount == Capacity) return false;
        change = &changes[changeCount];
        change->at = at;
        change->size = size;
        std::memcpy(change->original, reinterpret_cast<const void*>(at), size);
    }
    if (!WriteCodeBytes(reinterpret_cast<void*>(at), bytes, size)) return false;
    std::memcpy(change->written, bytes, size);
    if (first) ++changeCount;
    return true;
}

void UndoCodeChanges() {
    while (changeCount > 0) {
        const CodeChange& change = changes[--changeCount];
        if (std::memcmp(reinterpret_cast<const void*>(change.at), change.written, change.size) != 0)
            continue;
        WriteCodeBytes(reinterpret_cast<void*>(change.at), change.original, change.size);
    }
}
