/*
 * Copies what a folder enumeration reports into one growing heap block, and joins path strings.
 * ListEntries filters the entries and Append stores them; the block then belongs to the caller
 * until FreeNameList.
 */
#include "library/name_list.h"

#include <cstdlib>
#include <cstring>

#include "library/library_heap.h"

namespace {

bool Append(NameList& list, const PlatformFindData& found) {
    if (list.count == list.capacity) {
        // Doubling (16, 32, 64) keeps reallocations few. Pointer and capacity change only after
        // success, so a refusal leaves the list describing its old block.
        const int32_t capacity = list.capacity == 0 ? 16 : list.capacity * 2;
        void* grown = LibraryReallocate(list.names, size_t(capacity) * sizeof(EntryName));
        if (grown == nullptr) return false;
        list.names = static_cast<EntryName*>(grown);
        list.capacity = capacity;
    }
    EntryName& entry = list.names[list.count++];
    size_t length = 0;
    while (length < sizeof entry.text - 1 && found.name[length] != '\0') ++length;
    std::memcpy(entry.text, found.name, length);
    entry.text[length] = '\0';
    entry.size = found.size;
    entry.writeTime = found.writeTime;
    entry.exact = found.nameExact;
    std::memcpy(entry.shortName, found.shortName, sizeof entry.shortName);
    entry.shortName[sizeof entry.shortName - 1] = '\0';
    return true;
}

}  // namespace

NameList ListEntries(const char* pattern, bool folders) {
    NameList list;
    PlatformFindData found = {};
    FindHandle find = PlatformFindFirst(pattern, &found);
    if (find == nullptr) return list;
    do {
        const bool isFolder = (found.attributes & FileAttributeDirectory) != 0;
        // In a do-while, `continue` jumps to the condition, so a skipped entry still advances the
        // enumeration.
        if (isFolder != folders) continue;
        if (folders && (std::strcmp(found.name, ".") == 0 || std::strcmp(found.name, "..") == 0))
            continue;
        // Leaves the loop, not the function: the find handle still gets closed.
        if (!Append(list, found)) break;
    } while (PlatformFindNext(find, &found));
    PlatformFindClose(find);
    return list;
}

void FreeNameList(NameList& list) {
    std::free(list.names);
    // Resetting makes a second call harmless, since freeing null does nothing.
    list = NameList{};
}

const char* HostNameOf(const char* name, bool exact, const char* shortName) {
    if (exact) return name;
    return shortName[0] != '\0' ? shortName : nullptr;
}

char* JoinPath(const char* folder, const char* suffix) {
    const size_t folderLength = std::strlen(folder);
    const size_t suffixLength = std::strlen(suffix);
    char* joined = static_cast<char*>(LibraryAllocate(folderLength + suffixLength + 1));
    if (joined == nullptr) return nullptr;
    std::memcpy(joined, folder, folderLength);
    // The extra byte is the suffix's terminator: "C:\a" and "\*" take 4 + 2 + 1 = 7 bytes.
    std::memcpy(joined + folderLength, suffix, suffixLength + 1);
    return joined;
}
