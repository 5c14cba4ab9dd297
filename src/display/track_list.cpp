#include "display/track_list.h"

#include <cstdint>
#include <cstdio>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/box_alpha.h"
#include "display/fitted_text.h"
#include "display/host_text.h"
#include "display/text_buffers.h"
#include "display/virtual_screen.h"
#include "library/track_record.h"
#include "playback/station_selection.h"

namespace {

constexpr int32_t WindowRows = 5;
constexpr RGBA CursorTextColour = {247, 194, 97, 255};
constexpr RGBA RowTextColour = {255, 255, 255, 255};

// Moving down, the cursor row becomes the last row of the window; moving up,
// the first. listTop is never reset, so the window keeps its place.
void FollowCursor() {
    if (Player.listCursor < Player.listTop) {
        Player.listTop = Player.listCursor;
    } else if (Player.listCursor - Player.listTop >= WindowRows) {
        Player.listTop = Player.listCursor - (WindowRows - 1);
    }
    // A window starting above the first track would show the first track
    // twice (TrackAt gives it for every index below 1), and the window is
    // never reset, so it would stay misplaced on every later station.
    if (Player.listTop < 0) Player.listTop = 0;
}

// The rows' boxes fade with the list: the host's text fade, which the
// display sets to the list's fade, reaches the texts but not the boxes.
RGBA RowBoxColour() { return {0, 0, 0, FadedBoxAlpha(Player.listFade)}; }

void DrawRow(float x, float rowHeight, const char* text, RGBA textColour) {
    DrawFittedText(x, ScreenYOfHeight(rowHeight), text, RowBoxColour(), textColour,
                   Settings.ITEM_PADDING_X, Settings.ITEM_PADDING_Y, Settings.LIST_ITEM_HEIGHT,
                   Settings.LIST_MAX_CHARS, false, 0.0f, AutomaticBoxHeight, 0.0f);
}

// "artist - title", or the title alone without an artist. A missing title
// counts as empty text.
void FormatRow(const TrackRecord& track, char* out, size_t size) {
    const char* title = track.title != nullptr ? track.title : "";
    if (track.artist != nullptr && track.artist[0] != '\0')
        std::snprintf(out, size, "%s - %s", track.artist, title);
    else
        std::snprintf(out, size, "%s", title);
}

}  // namespace

void DrawTrackList() {
    if (!IsFolderStation(Player.currentStation)) return;
    ApplyTextPreset();
    HostSetTextScale(sx(Settings.TEXT_SCALE.x), sy(Settings.TEXT_SCALE.y));
    FollowCursor();

    const int32_t count = HostUserTrackCount();
    int32_t rows = 0;
    while (rows < WindowRows && Player.listTop + rows < count) ++rows;

    const float x = sx(Settings.LIST_START_X) + sx(Player.slideOffset);
    float rowHeight = Settings.LIST_START_Y;
    char text[TextBufferSize];
    // The last row first, at LIST_START_Y; every earlier row one gap higher.
    for (int32_t k = rows - 1; k >= 0; --k) {
        const int32_t index = Player.listTop + k;
        const TrackRecord* track = TrackAt(index);
        if (track == nullptr) continue;
        FormatRow(*track, text, sizeof text);
        DrawRow(x, rowHeight, text, index == Player.listCursor ? CursorTextColour : RowTextColour);
        rowHeight = rowHeight + Settings.LINE_GAP;
    }

    char counter[64];
    std::snprintf(counter, sizeof counter, "Track %i/%i", int(Player.listCursor + 1), int(count));
    DrawRow(x, rowHeight, counter, RowTextColour);
}
