#include "playback/host_music.h"

#include <cstdio>

#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"

namespace {

inline constexpr uint8_t ReturnInstruction = 0xC3;

uint32_t MusicCallSite() {
    return HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address;
}

// Today's first-byte way: the routine returns at once while a station plays,
// and gets its first instruction back on Radio Off.
bool FollowByFirstByte() {
    const uint32_t routine = HostAddress(HostRole::MusicService);
    if (Player.savedServiceByte == 0) Player.savedServiceByte = ReadCodeByte(routine);
    const uint8_t first = ReadCodeByte(routine);
    if (!IsRadioOff() && first != ReturnInstruction) return PatchByte(routine, ReturnInstruction);
    if (IsRadioOff() && first == ReturnInstruction)
        return PatchByte(routine, Player.savedServiceByte);
    return true;
}

}  // namespace

bool TakeOverHostMusic() {
    // Once per load: a later start-up finds the call still pointed at the gate
    // (the kit checks that before the start-up runs), or keeps the first byte.
    if (Player.musicHold != HostMusicHold::NotChosen) return true;
    Player.musicCalls = FindHostMusicCalls();
    const HostMusicCalls& calls = Player.musicCalls;
    // The gate silences only what passes through the one call it holds: a
    // call elsewhere, or a search that could not see the known call, would
    // let the host's music play beside the station.
    if (!calls.searched || calls.count != 1 || calls.otherSite != 0) {
        Player.musicHold = HostMusicHold::ByItsFirstByte;
        return true;
    }
    SetHostMusicSilenced(false);
    if (!GateHostMusicCall(MusicCallSite())) return false;
    Player.musicHold = HostMusicHold::ThroughItsCall;
    return true;
}

bool FollowHostMusic() {
    switch (Player.musicHold) {
        case HostMusicHold::ThroughItsCall:
            SetHostMusicSilenced(!IsRadioOff());
            return true;
        case HostMusicHold::ByItsFirstByte:
            return FollowByFirstByte();
        case HostMusicHold::NotChosen:
            break;
    }
    return true;
}

void GiveBackHostMusic() { SetHostMusicSilenced(false); }

bool HostMusicHeldSilent() {
    switch (Player.musicHold) {
        case HostMusicHold::ThroughItsCall:
            return HostMusicSilenced();
        case HostMusicHold::ByItsFirstByte:
            return ReadCodeByte(HostAddress(HostRole::MusicService)) == ReturnInstruction &&
                   Player.savedServiceByte != 0 && Player.savedServiceByte != ReturnInstruction;
        case HostMusicHold::NotChosen:
            break;
    }
    return false;
}

void DescribeHostMusicHold(char* out, unsigned size) {
    const HostMusicCalls& calls = Player.musicCalls;
    if (Player.musicHold != HostMusicHold::ByItsFirstByte) {
        std::snprintf(out, size,
                      "game music: held silent through the game's one call of it (0x%06X) while "
                      "a station plays",
                      unsigned(MusicCallSite()));
        return;
    }
    const char* lead =
        "game music: held silent by its routine's first byte while a station plays, since";
    if (!calls.searched)
        std::snprintf(out, size, "%s the game's code could not be searched for its calls", lead);
    else if (calls.otherSite != 0)
        std::snprintf(out, size,
                      "%s the game also calls it at 0x%06X (%d calls in all); a program that "
                      "hooks the routine while a station plays may keep the game's radio silent",
                      lead, unsigned(calls.otherSite), int(calls.count));
    else
        std::snprintf(out, size, "%s the game's call at 0x%06X was not found in its code", lead,
                      unsigned(MusicCallSite()));
}
