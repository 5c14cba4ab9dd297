// The plug-in turning itself off, from every place it can, on the simulated
// host: whatever it held is given back, and the log's last line says what.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "core/startup_log.h"
#include "playback/station_selection.h"
#include "playback/station_watch.h"
#include "tests/support/folder_stations.h"

namespace {

constexpr uint32_t MusicRoutine = HostAddress(HostRole::MusicService);
constexpr uint32_t MusicCall =
    HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address;
constexpr uint32_t SecondMusicCall = 0x4A0100;
constexpr int32_t VkDigit1 = 0x31;
constexpr int32_t VkBrowseList = 0x4C;

std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    const size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

void Tap(int32_t key) {
    SimSetKey(key, true);
    SimSetKey(key, false);
    SimRunFrames(2, 33);
}

class PluginStop : public FolderStationTest {
protected:
    // The host as laid out, with the stations A and B in its game folder.
    void StartOn(uint32_t secondMusicCall) {
        SimConfig config;
        config.secondMusicCall = secondMusicCall;
        StartHost(config);
        MakeStationFolders(game, {{"A", {60000, 60000}}, {"B", {60000}}});
        game.MakeDir("scripts");  // the player's package brings it
        laidOut = Sim().code;
    }

    std::string Log() const {
        std::ifstream in(game.path() / "scripts" / "jukelo.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::map<uint32_t, uint8_t> laidOut;
};

void PlayStationA() {
    SimStartGraphics();
    Tap(VkDigit1);
    ASSERT_NE(Player.stream, nullptr);
}

void TurnOff() { SimTurnPluginOff("a test turns the plug-in off"); }

struct StopCase {
    const char* name;
    uint32_t secondMusicCall;  // 0: the host calls its music routine from one place
    // Brings the plug-in to where it stops, and stops it there.
    void (*stop)();
    bool musicWasSilent;    // the host's music was silent when the stop came
    const char* givenBack;  // a part of the log's last line
    // What another program changed and the stop left as it was; none: the
    // host's code is as laid out again.
    const char* notGivenBack;
};

const StopCase StopCases[] = {
    {"BeforeTheGraphicsStartUp", 0,
     [] {
         TurnOff();
         WriteStartupLog();  // as the kit writes it at load when the plug-in is off
     },
     false, "the game's radio plays as before", nullptr},
    {"AtTheGraphicsStartUp", 0,
     [] {
         // The check routine's write is refused: the lists and the music
         // call were changed before it.
         Sim().refuseWritesAt = HostAddress(HostRole::UserTrackCheck);
         Sim().refusedWrites = 1;
         SimStartGraphics();
     },
     false, "the game's code is as Jukelo found it", nullptr},
    {"AtALaterGraphicsStartUp", 0,
     [] {
         PlayStationA();
         // Another program takes over the host's list building meanwhile.
         Sim().code[HostAddress(HostRole::TrackListBuildCall) + 1] ^= 0x40;
         SimStartGraphics();
     },
     true, "Jukelo's music is stopped", "the game's user-track player, which another program"},
    {"DuringFramesThroughTheCall", 0,
     [] {
         PlayStationA();
         TurnOff();
     },
     true, "the game's radio plays again", nullptr},
    {"DuringFramesWithTheListOpen", 0,
     [] {
         PlayStationA();
         Tap(VkBrowseList);
         ASSERT_TRUE(Player.listMode);
         ASSERT_EQ(HostControlsDisabled(), 1);
         TurnOff();
     },
     true, "the game's player controls work again", nullptr},
    {"DuringFramesByTheFirstByte", SecondMusicCall,
     [] {
         PlayStationA();
         ASSERT_EQ(ReadCodeByte(MusicRoutine), 0xC3);
         // The write that gives the routine its first byte back on Radio Off
         // is refused once; the stop's own give-back then succeeds.
         Sim().refuseWritesAt = MusicRoutine;
         Sim().refusedWrites = 1;
         StepStation(-1);
         SimRunFrame(33);
     },
     true, "the game's radio plays again", nullptr},
};

class EveryStop : public PluginStop, public testing::WithParamInterface<StopCase> {};

// Whichever way the plug-in stops: no stream of its own stays open, its watch
// is closed, the host's code is as laid out, the host's music runs in the
// frames after, and nothing of the plug-in answers keys any more.
TEST_P(EveryStop, GivesBackItsStreamItsWatchItsKeysAndTheHostsMusic) {
    const StopCase& c = GetParam();
    StartOn(c.secondMusicCall);
    ASSERT_NO_FATAL_FAILURE(c.stop());
    ASSERT_FALSE(StartStatus.active) << "the plug-in did not stop";

    EXPECT_EQ(Player.stream, nullptr);
    EXPECT_EQ(SimOpenStreamCount(), 0);
    EXPECT_FALSE(StationWatchRunning());
    EXPECT_EQ(HostControlsDisabled(), 0);
    if (c.notGivenBack == nullptr) {
        EXPECT_EQ(Sim().code, laidOut);
    }
    for (uint32_t at = MusicCall; at < MusicCall + 5; ++at) EXPECT_EQ(Sim().code[at], laidOut[at]);
    EXPECT_EQ(Sim().code[MusicRoutine], laidOut[MusicRoutine]);
    EXPECT_FALSE(HostMusicSilenced());
    const int before = Sim().musicServiceCalls;
    SimRunFrames(3, 33);
    EXPECT_EQ(Sim().musicServiceCalls, before + 3);
    Tap(VkDigit1);
    EXPECT_EQ(SimOpenStreamCount(), 0) << "a key still reaches the plug-in";

    EXPECT_TRUE(StopGiveBack.stopped);
    EXPECT_EQ(StopGiveBack.hostMusicWasSilent, c.musicWasSilent);
    const std::string last = LastLine(Log());
    EXPECT_EQ(last.rfind("given back: ", 0), 0u) << Log();
    EXPECT_NE(last.find(c.givenBack), std::string::npos) << last;
    if (c.notGivenBack == nullptr) {
        EXPECT_EQ(last.find("Not given back"), std::string::npos) << last;
    } else {
        EXPECT_NE(last.find(std::string("Not given back: ") + c.notGivenBack), std::string::npos)
            << last;
    }
}

INSTANTIATE_TEST_SUITE_P(Sim, EveryStop, testing::ValuesIn(StopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// The first-byte way's hazard, and why the call is used instead: another
// program hooks the music routine while a station plays and saves what it
// found as the routine's first byte. Through the call, that is the release's
// byte: once it puts back what it saved, the host's music runs on Radio Off.
TEST_F(PluginStop, AnotherProgramThatHooksAndRestoresTheRoutineLeavesTheHostsMusicRunning) {
    StartOn(0);
    ASSERT_NO_FATAL_FAILURE(PlayStationA());
    const uint8_t saved = ReadCodeByte(MusicRoutine);
    EXPECT_EQ(saved, SimMusicServiceFirstByte);
    const int silent = Sim().musicServiceCalls;
    Sim().code[MusicRoutine] = 0xE9;  // its jump
    SimRunFrames(3, 33);
    Sim().code[MusicRoutine] = saved;  // put back
    SimRunFrames(3, 33);
    EXPECT_EQ(Sim().musicServiceCalls, silent);  // the station still plays alone
    StepStation(-1);                             // Radio Off
    const int before = Sim().musicServiceCalls;
    SimRunFrames(3, 33);
    EXPECT_TRUE(StartStatus.active);
    EXPECT_EQ(Sim().musicServiceCalls, before + 3);
    EXPECT_EQ(Sim().code[MusicRoutine], laidOut[MusicRoutine]);
}

// The first-byte way, stopped while another program's hook holds the return
// the plug-in left: the return cannot be taken out, and the log says the
// game's radio may stay silent until the game is restarted.
TEST_F(PluginStop, AReturnAnotherProgramSavedIsNamedInTheLastLine) {
    StartOn(SecondMusicCall);
    ASSERT_NO_FATAL_FAILURE(PlayStationA());
    ASSERT_EQ(ReadCodeByte(MusicRoutine), 0xC3);
    // The other program's jump behind the return it saved.
    Sim().code[MusicRoutine + 1] = 0xE9;
    TurnOff();
    EXPECT_EQ(SimOpenStreamCount(), 0);
    EXPECT_TRUE(StopGiveBack.hostMusicKeptSilent);
    const std::string last = LastLine(Log());
    EXPECT_NE(last.find("Not given back: the game's music routine"), std::string::npos) << last;
    EXPECT_NE(last.find("the game's radio may stay silent until the game is restarted"),
              std::string::npos)
        << last;
    EXPECT_EQ(last.find("the game's radio plays"), std::string::npos) << last;
}

// A host that calls its music routine from a second place keeps the first
// byte way, and the start-up log says where the other call is.
TEST_F(PluginStop, ASecondCallOfTheRoutineKeepsTheFirstByteWayAndTheLogSaysWhy) {
    StartOn(SecondMusicCall);
    SimStartGraphics();
    EXPECT_EQ(Player.musicHold, HostMusicHold::ByItsFirstByte);
    EXPECT_EQ(Player.musicCalls.count, 2);
    EXPECT_EQ(Player.musicCalls.otherSite, SecondMusicCall);
    EXPECT_EQ(ReadCodeByte(MusicCall + 1), laidOut[MusicCall + 1]);
    EXPECT_NE(Log().find("the game also calls it at 0x4A0100 (2 calls in all)"), std::string::npos)
        << Log();
}

}  // namespace
