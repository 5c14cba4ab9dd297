#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// Every fixed location of the host release the plug-in is built for, at the
// host's preferred load address. Writes, reads and calls add the actual load
// address minus HostImageBase.
inline constexpr uint32_t HostImageBase = 0x400000;

enum class HostRole : uint8_t {
    // variables
    ScreenWidth,
    ScreenHeight,
    DigitalDriver,
    Paused,
    ControlsDisabled,
    UserTrackList,
    UserTrackCount,
    UserTrackIndex,
    MusicStream,
    // code locations
    TrackListBuildCall,
    TrackListFreeCall,
    UserTrackCheck,
    MusicService,
    // display functions
    LoadTextureDictionary,
    FindTexture,
    DestroyTextureDictionary,
    SetRenderState,
    DrawSprite,
    DrawRect,
    TextPresetA,
    TextPresetB,
    TextPresetC,
    TextPresetD,
    TextPresetColourA,
    TextPresetNumberA,
    TextPresetColourB,
    TextPresetNumberB,
    SetTextScale,
    SetTextColour,
    SetTextFade,
    TextAlignLeft,
    TextAlignRight,
    AsciiToWide,
    GetTextWidth,
    PrintText,
    Count
};

struct HostRoleAddress {
    HostRole role;
    const char* name;
    uint32_t address;
};

// The one table of host addresses.
inline constexpr HostRoleAddress HostRoleTable[] = {
    {HostRole::ScreenWidth, "HostScreenWidth", 0x8F4364},
    {HostRole::ScreenHeight, "HostScreenHeight", 0x8F4368},
    {HostRole::DigitalDriver, "HostDigitalDriver", 0x8F1A24},
    {HostRole::Paused, "HostPaused", 0x95CD7C},
    {HostRole::ControlsDisabled, "HostControlsDisabled", 0x95CD48},
    {HostRole::UserTrackList, "HostUserTrackList", 0x8E2C7C},
    {HostRole::UserTrackCount, "HostUserTrackCount", 0x95CC00},
    {HostRole::UserTrackIndex, "HostUserTrackIndex", 0x8F2558},
    {HostRole::MusicStream, "HostMusicStream", 0x709C50},
    {HostRole::TrackListBuildCall, "HostTrackListBuildCall", 0x566C7D},
    {HostRole::TrackListFreeCall, "HostTrackListFreeCall", 0x566E2D},
    {HostRole::UserTrackCheck, "HostUserTrackCheck", 0x57A9C0},
    {HostRole::MusicService, "HostMusicService", 0x57D690},
    {HostRole::LoadTextureDictionary, "HostLoadTextureDictionary", 0x4765B0},
    {HostRole::FindTexture, "HostFindTexture", 0x5A74D0},
    {HostRole::DestroyTextureDictionary, "HostDestroyTextureDictionary", 0x5A7200},
    {HostRole::SetRenderState, "HostSetRenderState", 0x5A43C0},
    {HostRole::DrawSprite, "HostDrawSprite", 0x51ED50},
    {HostRole::DrawRect, "HostDrawRect", 0x51F970},
    {HostRole::TextPresetA, "HostTextPresetA", 0x501C80},
    {HostRole::TextPresetB, "HostTextPresetB", 0x501CF0},
    {HostRole::TextPresetC, "HostTextPresetC", 0x501CB0},
    {HostRole::TextPresetD, "HostTextPresetD", 0x501DA0},
    {HostRole::TextPresetColourA, "HostTextPresetColourA", 0x501D00},
    {HostRole::TextPresetNumberA, "HostTextPresetNumberA", 0x501E70},
    {HostRole::TextPresetColourB, "HostTextPresetColourB", 0x501DE0},
    {HostRole::TextPresetNumberB, "HostTextPresetNumberB", 0x501DB0},
    {HostRole::SetTextScale, "HostSetTextScale", 0x501B80},
    {HostRole::SetTextColour, "HostSetTextColour", 0x501BD0},
    {HostRole::SetTextFade, "HostSetTextFade", 0x501DD0},
    {HostRole::TextAlignLeft, "HostTextAlignLeft", 0x501D70},
    {HostRole::TextAlignRight, "HostTextAlignRight", 0x501D50},
    {HostRole::AsciiToWide, "HostAsciiToWide", 0x5009C0},
    {HostRole::GetTextWidth, "HostGetTextWidth", 0x5018A0},
    {HostRole::PrintText, "HostPrintText", 0x500F50},
};

static_assert(std::size(HostRoleTable) == static_cast<size_t>(HostRole::Count),
              "every host role has exactly one address");

constexpr bool HostRoleTableIsInRoleOrder() {
    for (size_t i = 0; i < std::size(HostRoleTable); ++i)
        if (static_cast<size_t>(HostRoleTable[i].role) != i) return false;
    return true;
}
static_assert(HostRoleTableIsInRoleOrder(), "HostRoleTable is indexed by HostRole");

constexpr uint32_t HostAddress(HostRole role) {
    return HostRoleTable[static_cast<size_t>(role)].address;
}

// The kit's per-release lookups for the two drawing functions that moved.
struct HostReleaseAddresses {
    int32_t release;
    uint32_t drawSprite;
    uint32_t drawRect;
};
inline constexpr HostReleaseAddresses HostDrawAddressesByRelease[] = {
    {100, 0x51ED50, 0x51F970},
    {110, 0x51EF80, 0x51FBA0},
    {120, 0x51EF10, 0x51FB30},
};

// How the kit tells the host releases apart: each release holds this value at
// its own marker address. Only release 100 has every address above.
inline constexpr uint32_t HostReleaseMarkerValue = 0x53E58955;
inline constexpr int32_t SupportedHostRelease = 100;
struct HostReleaseMarker {
    int32_t release;
    uint32_t address;
};
inline constexpr HostReleaseMarker HostReleaseMarkers[] = {
    {100, 0x5C1E70},
    {110, 0x5C2130},
    {120, 0x5C6FD0},
};

// What the host holds at every place the plug-in changes or relies on to
// change it, checked before the plug-in writes anything. A call is opcode
// 0xE8 and a displacement from the end of its 5 bytes.
enum class HostCodeExpect : uint8_t {
    // A call to executable code: the host's own callee, or another plug-in's
    // hook that calls it (kits hook event sites this way), which is chained.
    CallToCode,
    // A call to exactly `target`: any other means another program has taken
    // this over.
    CallToTarget,
    // The first instruction of a routine, not already a jump or a return.
    RoutineEntry,
};

// The releases the places below are known for: one column each.
inline constexpr int32_t HostCodeReleases[] = {SupportedHostRelease};
inline constexpr size_t HostCodeReleaseCount = std::size(HostCodeReleases);

struct HostCodeAt {
    uint32_t address;
    uint32_t target;  // the callee of a call; 0 where it is not known
};

enum class HostCodePlaceId : uint8_t {
    GraphicsInitSite,
    FrameProcessSite,
    FrameDrawSite,
    GraphicsShutdownSite,
    TrackListBuildCall,
    TrackListFreeCall,
    MusicServiceCall,
    MusicService,
    UserTrackCheck,
    Count
};

struct HostCodePlace {
    HostCodePlaceId id;
    const char* name;        // its role, for the technical detail
    const char* playerName;  // what it is in the game, in the player's words
    HostCodeExpect expect;
    HostCodeAt at[HostCodeReleaseCount];  // per release, in HostCodeReleases order
};

inline constexpr HostCodePlace HostCodePlaces[] = {
    {HostCodePlaceId::GraphicsInitSite, "the GraphicsInitEvent call", "the game's frame loop",
     HostCodeExpect::CallToCode, {{0x48D52F, 0x48BBA0}}},
    {HostCodePlaceId::FrameProcessSite, "the FrameProcessEvent call", "the game's frame loop",
     HostCodeExpect::CallToCode, {{0x48E49B, 0x48C850}}},
    {HostCodePlaceId::FrameDrawSite, "the FrameDrawEvent call", "the game's frame loop",
     HostCodeExpect::CallToCode, {{0x48E126, 0}}},
    {HostCodePlaceId::GraphicsShutdownSite, "the GraphicsShutdownEvent call",
     "the game's frame loop", HostCodeExpect::CallToCode, {{0x48D540, 0x48BCB0}}},
    {HostCodePlaceId::TrackListBuildCall, "HostTrackListBuildCall",
     "the game's user-track player", HostCodeExpect::CallToTarget, {{0x566C7D, 0x565B40}}},
    {HostCodePlaceId::TrackListFreeCall, "HostTrackListFreeCall", "the game's user-track player",
     HostCodeExpect::CallToTarget, {{0x566E2D, 0x566380}}},
    {HostCodePlaceId::MusicServiceCall, "the host's call of HostMusicService",
     "the game's music routine", HostCodeExpect::CallToTarget, {{0x57D51B, 0x57D690}}},
    {HostCodePlaceId::MusicService, "HostMusicService", "the game's music routine",
     HostCodeExpect::RoutineEntry, {{0x57D690, 0}}},
    {HostCodePlaceId::UserTrackCheck, "HostUserTrackCheck", "the game's user-track player",
     HostCodeExpect::RoutineEntry, {{0x57A9C0, 0}}},
};

static_assert(std::size(HostCodePlaces) == static_cast<size_t>(HostCodePlaceId::Count),
              "every place the plug-in changes is checked");

constexpr bool HostCodePlacesAreInIdOrder() {
    for (size_t i = 0; i < std::size(HostCodePlaces); ++i)
        if (static_cast<size_t>(HostCodePlaces[i].id) != i) return false;
    return true;
}
static_assert(HostCodePlacesAreInIdOrder(), "HostCodePlaces is indexed by HostCodePlaceId");

// The release-100 column names the same places as the role table.
static_assert(HostCodePlaces[size_t(HostCodePlaceId::TrackListBuildCall)].at[0].address ==
              HostAddress(HostRole::TrackListBuildCall));
static_assert(HostCodePlaces[size_t(HostCodePlaceId::TrackListFreeCall)].at[0].address ==
              HostAddress(HostRole::TrackListFreeCall));
static_assert(HostCodePlaces[size_t(HostCodePlaceId::MusicService)].at[0].address ==
              HostAddress(HostRole::MusicService));
static_assert(HostCodePlaces[size_t(HostCodePlaceId::MusicServiceCall)].at[0].target ==
              HostAddress(HostRole::MusicService));
static_assert(HostCodePlaces[size_t(HostCodePlaceId::UserTrackCheck)].at[0].address ==
              HostAddress(HostRole::UserTrackCheck));

// Where a place is in `release`; an address of 0 when the release is not a
// column of the table.
constexpr HostCodeAt HostCodeAddress(HostCodePlaceId id, int32_t release) {
    for (size_t column = 0; column < HostCodeReleaseCount; ++column)
        if (HostCodeReleases[column] == release) return HostCodePlaces[size_t(id)].at[column];
    return {0, 0};
}
