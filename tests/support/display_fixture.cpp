/*
 * Sets up folder stations, the current station and a stream position directly in Player and the
 * host's user-track variables, and turns the recorded display calls into printed lines. Stations
 * are added before MakeCurrent, which copies the list head and count as they stand at that moment.
 * TearDown frees every station slot and clears what pointed into them.
 */
#include "tests/support/display_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_list_release.h"
#include "library/track_record.h"

namespace {

int32_t StreamCurrentMs = 0;
int32_t StreamTotalMs = 0;

void JK_STDCALL ReportPosition(StreamHandle, int32_t* totalMs, int32_t* currentMs) {
    *totalMs = StreamTotalMs;
    *currentMs = StreamCurrentMs;
}

// A heap copy like strdup's (which not every C library declares in strict mode).
char* CopyOrNull(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

// The list is released first, since resetting the slot drops its head; the reset leaves no freed
// pointer behind.
void FreeStation(FolderStation& station) {
    ReleaseTrackList(station);
    std::free(station.name);
    std::free(station.path);
    station = FolderStation{};
}

}  // namespace

std::vector<SimDisplayCall> CallsOf(const std::string& role) {
    std::vector<SimDisplayCall> found;
    for (const SimDisplayCall& call : SimDisplayCalls())
        if (call.role == role) found.push_back(call);
    return found;
}

std::vector<DrawnLine> DrawnLines() {
    std::vector<DrawnLine> lines;
    // Settings carry over from one print to the next. White and fade 255 hold until a call changes
    // them; everything else starts at zero, so alignment starts left.
    DrawnLine state = {};
    state.colour = RGBA{255, 255, 255, 255};
    state.fade = 255.0f;
    for (const SimDisplayCall& call : SimDisplayCalls()) {
        if (call.role == "HostSetTextColour") {
            state.colour = call.colours[0];
        } else if (call.role == "HostSetTextFade") {
            state.fade = call.numbers[0];
        } else if (call.role == "HostTextAlignLeft") {
            state.alignRight = false;
        } else if (call.role == "HostTextAlignRight") {
            state.alignRight = true;
        } else if (call.role == "HostDrawRect") {
            state.box =
                HostRect{call.numbers[0], call.numbers[1], call.numbers[2], call.numbers[3]};
            state.boxColour = call.colours[0];
        } else if (call.role == "HostPrintText") {
            // The copy freezes the settings for this line, so a later colour or fade call leaves
            // it unchanged.
            DrawnLine line = state;
            line.text = call.text;
            line.x = call.numbers[0];
            line.y = call.numbers[1];
            lines.push_back(line);
        }
    }
    return lines;
}

float HeightOfScreenY(float y) {
    const float height = float(HostScreenHeight());
    // Flips the axis and scales to 448 units: on a screen 1080 high, y 1080 gives 0, 540 gives 224
    // and 0 gives 448.
    return (height - y) * 448.0f / height;
}

void DisplayTest::TearDown() {
    for (FolderStation& station : Player.stations) FreeStation(station);
    // The host's list may still point at the records just freed, so it is cleared before the base
    // teardown runs.
    HostUserTrackList() = nullptr;
    HostUserTrackCount() = 0;
    Player.stream = nullptr;
    PluginTest::TearDown();
}

int32_t DisplayTest::AddFolderStation(const char* name, const std::vector<TrackSpec>& tracks) {
    const int32_t index = Player.folderCount++;
    FolderStation& station = Player.stations[index];
    station = FolderStation{};
    station.name = CopyOrNull(name);
    station.path = CopyOrNull(name);
    // link is the address of the pointer to fill next: firstTrack at first, then each record's
    // next, so the first track needs no special case. calloc leaves the last next null.
    TrackRecord** link = &station.firstTrack;
    TrackRecord* previous = nullptr;
    for (const TrackSpec& spec : tracks) {
        auto* track = static_cast<TrackRecord*>(std::calloc(1, sizeof(TrackRecord)));
        std::snprintf(track->path, sizeof track->path, "%s.mp3", spec.title ? spec.title : "");
        track->title = CopyOrNull(spec.title);
        track->artist = CopyOrNull(spec.artist);
        track->album = CopyOrNull(spec.album);
        track->prev = previous;
        *link = track;
        link = &track->next;
        previous = track;
        ++station.trackCount;
    }
    SyncTrackIndex(station);
    return index;
}

void DisplayTest::MakeCurrent(int32_t index, int32_t trackIndex) {
    Player.currentStation = index;
    // For any other station the host's variables keep their values and trackIndex goes unused.
    if (IsFolderStation(index)) {
        HostUserTrackList() = Player.stations[index].firstTrack;
        HostUserTrackCount() = Player.stations[index].trackCount;
        HostUserTrackIndex() = trackIndex;
    }
}

void DisplayTest::SetStreamPosition(int32_t currentMs, int32_t totalMs) {
    StreamCurrentMs = currentMs;
    StreamTotalMs = totalMs;
    // Its address serves as a non-null handle; ReportPosition ignores the handle and reads the two
    // file-level values.
    static int fakeStream;
    Player.stream = reinterpret_cast<StreamHandle>(&fakeStream);
    Player.streamApi.AIL_stream_ms_position = ReportPosition;
}

void DisplayTest::ShowDevice() { Player.slideOffset = 0.0f; }
