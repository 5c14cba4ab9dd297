/*
 * Keeps a fixed table of code places, each with two byte copies: what stood there when it was
 * remembered, and what must stand there now. ChangeCode compares the whole place with the second
 * copy before writing and then updates that copy, so later checks and the undo measure against the
 * plug-in's last write. RememberHostCode has to run first, because an address outside the table is
 * refused. The table is global state without a lock.
 */
#include "backends/win32/host_code_changes.h"

#include <cstring>

#include "backends/win32/code_write.h"

namespace {

struct Place {
    uintptr_t at;
    size_t size;
    uint32_t hostAddress;
    const char* name;
    const char* playerName;
    bool changedLater;
    uint8_t original[HostCodePlaceMaxSize];  // as the load check found it
    uint8_t expected[HostCodePlaceMaxSize];  // what must stand there now
};

// One entry per place of the host-code table.
constexpr size_t Capacity = 16;
Place places[Capacity];
size_t placeCount = 0;

// The range must lie wholly inside one place: for five bytes at 0x1000, four bytes at 0x1001 fit,
// five do not.
Place* PlaceOf(uintptr_t at, size_t size) {
    for (size_t i = 0; i < placeCount; ++i)
        if (at >= places[i].at && at + size <= places[i].at + places[i].size) return &places[i];
    return nullptr;
}

const uint8_t* Bytes(uintptr_t at) { return reinterpret_cast<const uint8_t*>(at); }

// Whether the place holds what it must; otherwise false, with what it holds.
bool AsExpected(const Place& place, CodeSurprise* surprise) {
    if (std::memcmp(Bytes(place.at), place.expected, place.size) == 0) return true;
    if (surprise != nullptr) {
        *surprise = CodeSurprise{place.hostAddress, place.name, place.playerName, place.size,
                                 std::memcmp(place.expected, place.original, place.size) != 0,
                                 {}, {}};
        std::memcpy(surprise->expected, place.expected, place.size);
        std::memcpy(surprise->found, Bytes(place.at), place.size);
    }
    return false;
}

}  // namespace

void RememberHostCode(uintptr_t at, size_t size, uint32_t hostAddress, const char* name,
                      const char* playerName, bool changedLater) {
    // A place dropped here stays unknown, so a later ChangeCode on it returns Failed.
    if (placeCount == Capacity || size == 0 || size > HostCodePlaceMaxSize) return;
    Place& place = places[placeCount++];
    place = Place{at, size, hostAddress, name, playerName, changedLater, {}, {}};
    std::memcpy(place.original, Bytes(at), size);
    std::memcpy(place.expected, Bytes(at), size);
}

CodeChange ChangeCode(uintptr_t at, const void* bytes, size_t size, CodeSurprise* surprise) {
    Place* place = PlaceOf(at, size);
    if (place == nullptr || size == 0) return CodeChange::Failed;
    if (!AsExpected(*place, surprise)) return CodeChange::Surprise;
    if (!WriteCodeBytes(reinterpret_cast<void*>(at), bytes, size)) return CodeChange::Failed;
    // Only the written part moves on: a call's new displacement, written at site + 1, lands at
    // offset 1 and leaves the opcode byte as it was.
    std::memcpy(place->expected + (at - place->at), bytes, size);
    return CodeChange::Written;
}

bool LaterPlacesAsRemembered(CodeSurprise* surprise) {
    for (size_t i = 0; i < placeCount; ++i)
        if (places[i].changedLater && !AsExpected(places[i], surprise)) return false;
    return true;
}

void UndoCodeChanges(CodeGiveBack* giveBack) {
    for (size_t i = placeCount; i-- > 0;) {
        Place& place = places[i];
        if (std::memcmp(place.expected, place.original, place.size) == 0) continue;  // unchanged
        if (std::memcmp(Bytes(place.at), place.expected, place.size) == 0 &&
            WriteCodeBytes(reinterpret_cast<void*>(place.at), place.original, place.size)) {
            // Marks the place as unchanged again, so a second undo skips it.
            std::memcpy(place.expected, place.original, place.size);
            continue;
        }
        // Without room in the list only the report is lost; the remaining places are still undone.
        if (giveBack == nullptr || giveBack->keptCount == CodeGiveBack::Capacity) continue;
        giveBack->kept[giveBack->keptCount++] =
            CodeKept{place.hostAddress, place.playerName, place.expected[0]};
    }
}

void StopWatchingHostCode(uintptr_t at) {
    // Only the later check skips the place; it stays in the table and is still undone.
    if (Place* place = PlaceOf(at, 1)) place->changedLater = false;
}

void ForgetHostCode() { placeCount = 0; }
