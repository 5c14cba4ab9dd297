#include "library/track_file_name.h"

#include <cstring>

#include "library/track_record.h"

bool TrackPathFits(const char* folder, const char* name) {
    return std::strlen(folder) + 1 + std::strlen(name) < sizeof(TrackRecord::path);
}

const char* TrackFileName(const char* folder, const EntryName& file) {
    if (file.exact && TrackPathFits(folder, file.text)) return file.text;
    // Windows keeps the short name for exactly this: an 8-bit program reaches
    // a file by it whose long name it cannot spell or hold.
    if (file.shortName[0] != '\0' && TrackPathFits(folder, file.shortName)) return file.shortName;
    return nullptr;
}

UnreachedFile WhyUnreached(const EntryName& file) {
    return !file.exact && file.shortName[0] == '\0' ? UnreachedFile::NoShortName
                                                    : UnreachedFile::PathTooLong;
}
