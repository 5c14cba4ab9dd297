#pragma once

// The host release 100 as the harness lays it out: its own copy of the host's
// addresses and record layouts, kept apart from the plug-in's tables so that a
// wrong address or layout in the plug-in cannot be mirrored here.

#include <cstddef>
#include <cstdint>

namespace host {

constexpr uint32_t ImageBase = 0x400000;
constexpr uint32_t ReleaseMarkerValue = 0x53E58955;
constexpr uint32_t ReleaseMarker100 = 0x5C1E70;
constexpr uint32_t ReleaseMarker110 = 0x5C2130;

// Event call sites and the order each event needs.
constexpr uint32_t GraphicsInitSite = 0x48D52F;
constexpr uint32_t FrameProcessSite = 0x48E49B;
constexpr uint32_t FrameDrawSite = 0x48E126;
constexpr uint32_t GraphicsShutdownSite = 0x48D540;

// What the event sites call in the host (the draw event's callee is not
// known; the harness calls its own routine there).
constexpr uint32_t GraphicsInitCallee = 0x48BBA0;
constexpr uint32_t FrameProcessCallee = 0x48C850;
constexpr uint32_t GraphicsShutdownCallee = 0x48BCB0;

constexpr uint32_t TrackListBuildCall = 0x566C7D;
constexpr uint32_t TrackListFreeCall = 0x566E2D;
constexpr uint32_t TrackListBuilder = 0x565B40;  // what the build call calls
constexpr uint32_t TrackListReleaser = 0x566380;  // what the free call calls
constexpr uint32_t UserTrackCheck = 0x57A9C0;
constexpr uint32_t MusicService = 0x57D690;
constexpr uint32_t MusicServiceCall = 0x57D51B;  // the host's own call of the music routine
constexpr size_t MusicServiceSize = 22;          // the harness's routine, whole
// Where a host that calls its music routine from a second place does so.
constexpr uint32_t SecondMusicServiceCall = 0x4A0100;

// Variables.
constexpr uint32_t ScreenWidth = 0x8F4364;
constexpr uint32_t ScreenHeight = 0x8F4368;
constexpr uint32_t DigitalDriver = 0x8F1A24;
constexpr uint32_t Paused = 0x95CD7C;
constexpr uint32_t ControlsDisabled = 0x95CD48;
constexpr uint32_t UserTrackList = 0x8E2C7C;
constexpr uint32_t UserTrackCount = 0x95CC00;
constexpr uint32_t UserTrackIndex = 0x8F2558;
constexpr uint32_t MusicStream = 0x709C50;

// Functions.
constexpr uint32_t LoadTextureDictionary = 0x4765B0;
constexpr uint32_t FindTexture = 0x5A74D0;
constexpr uint32_t DestroyTextureDictionary = 0x5A7200;
constexpr uint32_t SetRenderState = 0x5A43C0;
constexpr uint32_t DrawSprite = 0x51ED50;
constexpr uint32_t DrawRect = 0x51F970;
constexpr uint32_t TextPresetA = 0x501C80;
constexpr uint32_t TextPresetB = 0x501CF0;
constexpr uint32_t TextPresetC = 0x501CB0;
constexpr uint32_t TextPresetD = 0x501DA0;
constexpr uint32_t TextPresetColourA = 0x501D00;
constexpr uint32_t TextPresetNumberA = 0x501E70;
constexpr uint32_t TextPresetColourB = 0x501DE0;
constexpr uint32_t TextPresetNumberB = 0x501DB0;
constexpr uint32_t SetTextScale = 0x501B80;
constexpr uint32_t SetTextColour = 0x501BD0;
constexpr uint32_t SetTextFade = 0x501DD0;
constexpr uint32_t TextAlignLeft = 0x501D70;
constexpr uint32_t TextAlignRight = 0x501D50;
constexpr uint32_t AsciiToWide = 0x5009C0;
constexpr uint32_t GetTextWidth = 0x5018A0;
constexpr uint32_t PrintText = 0x500F50;

// The address range the harness image owns for the host: its code pages up
// to CodeEnd, read-and-execute only as in the real host, its variables above.
constexpr uint32_t RangeStart = 0x401000;
constexpr uint32_t RangeSize = 0x5A0000;
constexpr uint32_t CodeEnd = 0x700000;

// An entry of the host's user-track list, as the host walks it.
struct TrackEntryLayout {
    size_t pathOffset;
    size_t pathSize;
    size_t nextOffset;
};
constexpr TrackEntryLayout TrackEntry = {0, 260, 268};

// Screen rectangle: left, bottom, right, top. Colour: red, green, blue, alpha.
struct Rect {
    float left;
    float bottom;
    float right;
    float top;
};
struct Colour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};
// The host's sprite object: the texture handle only.
struct Sprite {
    void* texture;
};

}  // namespace host
