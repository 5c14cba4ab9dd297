#include "display/device_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "controls/key_command.h"
#include "controls/key_label.h"
#include "core/radio_tables.h"
#include "display/box_alpha.h"
#include "display/fitted_text.h"
#include "display/host_text.h"
#include "display/virtual_screen.h"
#include "library/library_worker.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "playback/unopened_files.h"

namespace {

constexpr RGBA StationTextColour = {247, 194, 97, 255};
constexpr RGBA HelperTextColour = {200, 200, 200, 255};
constexpr const char* InfoUnavailable = "Info unavailable";
constexpr const char* TrackUnavailable = "Track unavailable";
constexpr int32_t EnterKeyCode = 13;
// The render states set before the sprite: the tint's alpha blends it, and it
// is filtered smoothly.
constexpr int32_t VertexAlphaState = 12;
constexpr uintptr_t VertexAlphaOn = 1;
constexpr int32_t TextureFilterState = 9;
constexpr uintptr_t TextureFilterLinear = 2;

struct PanelColours {
    RGBA sprite;
    RGBA text;
    RGBA helper;
    RGBA box;
};

// A countdown below 0 (which nothing sets) would give a negative opacity;
// it is drawn as fully faded.
PanelColours Colours() {
    float opacity = 255.0f;
    if (Settings.FADE_OUT_MP3_STATION != 0 && !IsRadioOff())
        opacity = float(Player.panelCountdown) * 5.0f;
    const float limited = std::clamp(opacity, 0.0f, 255.0f);
    const auto alpha = uint8_t(limited);
    const uint8_t boxAlpha = FadedBoxAlpha(limited);
    PanelColours colours;
    colours.sprite = {255, 255, 255, alpha};
    colours.text = {StationTextColour.red, StationTextColour.green, StationTextColour.blue, alpha};
    colours.helper = {HelperTextColour.red, HelperTextColour.green, HelperTextColour.blue, alpha};
    colours.box = {0, 0, 0, boxAlpha};
    return colours;
}

HostRect SpriteRect() {
    const Rect& pos = Settings.JUKELO_POS;
    const Vec2& offset = Settings.JUKELO_OFFSET;
    const float height = float(HostScreenHeight());
    HostRect rect;
    rect.left = sx(pos.left) + sx(offset.x) + sx(Player.slideOffset);
    rect.bottom = height - sy(pos.bottom) - sy(offset.y);
    rect.right = sx(pos.right) + sx(offset.x) + sx(Player.slideOffset);
    rect.top = height - sy(pos.top) - sy(offset.y);
    return rect;
}

// The stack of station lines, each one STATION_LINE_GAP higher than the last.
struct LineStack {
    RGBA textColour;
    RGBA boxColour;
    float lineHeight;

    void Draw(const char* text) const {
        DrawFittedText(sx(Settings.STATION_START_X) + sx(Player.slideOffset),
                       ScreenYOfHeight(lineHeight), text, boxColour, textColour,
                       Settings.ITEM_PADDING_X, Settings.ITEM_PADDING_Y,
                       Settings.STATION_ITEM_HEIGHT, Settings.STATION_MAX_CHARS, false, 0.0f,
                       AutomaticBoxHeight, 0.0f);
    }
    void Advance() { lineHeight = lineHeight + Settings.STATION_LINE_GAP; }
};

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// "mm:ss / mm:ss" of the open stream; false when it reports no length.
bool FormatStreamTime(char* out, size_t size) {
    int32_t currentMs = 0;
    int32_t totalMs = 0;
    GetStreamPosition(&currentMs, &totalMs);
    if (totalMs == 0) return false;
    const auto current = uint32_t(currentMs);
    const auto total = uint32_t(totalMs);
    std::snprintf(out, size, "%02u:%02u / %02u:%02u", unsigned(current / 60000),
                  unsigned(current / 1000 % 60), unsigned(total / 60000),
                  unsigned(total / 1000 % 60));
    return true;
}

// "Scanning... 1,234": the files read so far, their thousands set apart.
void FormatScanning(int32_t filesRead, char* out, size_t size) {
    const unsigned count = unsigned(filesRead < 0 ? 0 : filesRead);
    if (count >= 1000000)
        std::snprintf(out, size, "Scanning... %u,%03u,%03u", count / 1000000, count / 1000 % 1000,
                      count % 1000);
    else if (count >= 1000)
        std::snprintf(out, size, "Scanning... %u,%03u", count / 1000, count % 1000);
    else
        std::snprintf(out, size, "Scanning... %u", count);
}

// Draws a folder station's lines; false when its list does not reach the
// playing track, and then nothing more of the panel is drawn.
bool DrawFolderLines(LineStack& lines) {
    const TrackRecord* track = TrackAt(HostUserTrackIndex());
    int32_t filesRead = 0;
    if (track == nullptr && LibraryScanProgress(Player.currentStation, &filesRead)) {
        // The station's list is still being read beside the game.
        char scanning[48];
        FormatScanning(filesRead, scanning, sizeof scanning);
        lines.Draw(scanning);
        lines.Advance();
        lines.Draw(Player.stations[Player.currentStation].name);
        return true;
    }
    if (track == nullptr) return false;
    // While the station passes over files that will not open, or rests after
    // all of them failed, the track it stands on is not playing: its title
    // would name music the player does not hear.
    if (FolderFilesUnopened()) {
        lines.Draw(TrackUnavailable);
        lines.Advance();
        lines.Draw(Player.stations[Player.currentStation].name);
        return true;
    }
    char time[64];
    if (FormatStreamTime(time, sizeof time)) {
        lines.Draw(time);
        lines.Advance();
    }
    lines.Draw(HasText(track->title) ? track->title : InfoUnavailable);
    lines.Advance();
    if (HasText(track->album)) {
        lines.Draw(track->album);
        lines.Advance();
    }
    lines.Draw(HasText(track->artist) ? track->artist : InfoUnavailable);
    lines.Advance();
    lines.Draw(Player.stations[Player.currentStation].name);
    return true;
}

void DrawRadioLines(LineStack& lines) {
    char time[64];
    lines.Draw(FormatStreamTime(time, sizeof time) ? time : InfoUnavailable);
    lines.Advance();
    lines.Draw("Connecting...");
    lines.Advance();
    lines.Draw(StationDisplayName());
}

// The key among `candidates` that gives `command` when pressed in that mode,
// or 0 when none does.
int32_t KeyGiving(KeyCommand command, bool listMode, const int32_t* candidates, int count) {
    for (int i = 0; i < count; ++i)
        if (PressedCommand(Settings, candidates[i], listMode) == command) return candidates[i];
    return 0;
}

// The folder-station hints name the key the settings bind to the command, so
// a remapped key is the one the player is told to press. A hint names only a
// key that does what it says, or none: a binding outside the key codes never
// fires, and a key shared with the list key closes the list instead, since
// that key is tested first. Enter chooses from the list whatever LIST_CHOOSE
// says, so it stands in when LIST_CHOOSE does not choose.
// Written into a buffer of the panel's own: a frame allocates nothing.
const char* HelperText() {
    if (IsRadioOff()) return "Press Left or Right to switch channels.";
    if (IsRadioStation(Player.currentStation)) return "Playing in-game radio stations...";
    static char text[48];
    char key[16];
    const bool listMode = Player.listMode;
    if (listMode) {
        const int32_t choosers[] = {Settings.LIST_CHOOSE, EnterKeyCode};
        const int32_t choose = KeyGiving(KeyCommand::ChooseTrack, true, choosers, 2);
        if (choose == 0) return nullptr;
        std::snprintf(text, sizeof text, "Press %s to play song.", KeyLabel(choose, key, sizeof key));
        return text;
    }
    const int32_t browse = KeyGiving(KeyCommand::ToggleList, false, &Settings.BROWSE_LIST, 1);
    if (browse == 0) return nullptr;
    std::snprintf(text, sizeof text, "Press %s to show list.", KeyLabel(browse, key, sizeof key));
    return text;
}

}  // namespace

const char* StationDisplayName() {
    const int32_t index = Player.currentStation;
    const int32_t folders = Player.folderCount;
    if (index == folders + RadioStationCount) return "Radio OFF";
    if (index >= 0 && index < folders) return Player.stations[index].name;
    if (index >= folders && index < folders + RadioStationCount)
        return RadioDisplayNames[index - folders];
    return "Unknown";
}

void DrawDevicePanel() {
    const PanelColours colours = Colours();
    const HostRect sprite = SpriteRect();
    HostSetRenderState(VertexAlphaState, VertexAlphaOn);
    HostSetRenderState(TextureFilterState, TextureFilterLinear);
    HostDrawSprite(Player.deviceSprite, sprite, colours.sprite);

    ApplyTextPreset();
    HostSetTextScale(sx(Settings.STATION_TEXT_SCALE.x), sy(Settings.STATION_TEXT_SCALE.y));

    LineStack lines = {colours.text, colours.box, Settings.STATION_START_Y};
    if (IsRadioOff()) {
        lines.Draw("Radio OFF");
    } else if (IsFolderStation(Player.currentStation)) {
        if (!DrawFolderLines(lines)) return;
    } else if (IsRadioStation(Player.currentStation)) {
        DrawRadioLines(lines);
    } else {
        // An index outside the station table: its name line and no help,
        // since no key does what any helper text says.
        lines.Draw(StationDisplayName());
        return;
    }

    const char* helper = HelperText();
    if (helper == nullptr) return;
    DrawFittedText(sprite.left + sx(Settings.HELPER_TEXT_OFFSET.x),
                   sprite.bottom + sy(Settings.HELPER_TEXT_OFFSET.y), helper, colours.box,
                   colours.helper, Settings.ITEM_PADDING_X, Settings.ITEM_PADDING_Y,
                   Settings.STATION_ITEM_HEIGHT, Settings.STATION_MAX_CHARS, false, 0.0f,
                   AutomaticBoxHeight, 0.0f);
}
