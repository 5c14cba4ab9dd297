// libFuzzer target for the playlist reader. Whatever the bytes, every entry's
// path fits its buffer and is ended, a track's path ends in ".mp3", the
// counts agree with the entries seen, and no more tracks are taken than the
// bound allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/playlist_entries.h"

namespace {

struct Tally {
    int32_t tracks = 0;
    int32_t skipped = 0;
    int32_t lastLine = 0;
};

bool EndsInMp3(const char* path) {
    const size_t length = strnlen(path, PlaylistMaxPathBytes);
    if (length < 4) return false;
    const char* tail = path + length - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'm' && (tail[2] | 0x20) == 'p' && tail[3] == '3';
}

void Check(void* context, const PlaylistEntry& entry) {
    Tally& tally = *static_cast<Tally*>(context);
    if (memchr(entry.path, '\0', sizeof entry.path) == nullptr) std::abort();
    if (entry.lineNumber <= tally.lastLine) std::abort();  // the file's order
    tally.lastLine = entry.lineNumber;
    if (entry.kind == PlaylistEntryKind::Track) {
        if (!EndsInMp3(entry.path)) std::abort();
        ++tally.tracks;
    } else {
        ++tally.skipped;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the playlist's text and its folder's form.
    if (size == 0) return 0;
    const char* folders[] = {"C:\\Game\\mp3_stations", "\\\\nas\\share\\lists", "/home/p/game"};
    const char* folder = folders[data[0] % 3];
    const PlaylistText text = data[0] & 4 ? PlaylistText::Utf8 : PlaylistText::CodePage;
    Tally tally;
    // The folders are in ASCII, so their code-page and UTF-8 forms are one.
    const PlaylistWalk walk = WalkPlaylist(reinterpret_cast<const char*>(data + 1), size - 1,
                                           PlaylistFolder{folder, folder}, text, Check, &tally);
    if (walk.tracks != tally.tracks || walk.skipped != tally.skipped) std::abort();
    if (walk.tracks > PlaylistMaxTracks) std::abort();
    if (walk.binary && (tally.tracks != 0 || tally.skipped != 0)) std::abort();
    return 0;
}
