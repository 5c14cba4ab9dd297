#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/host_game.h"
#include "core/player_state.h"
#include "playback/shuffle_draw.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

// A generator of 0..32767, the range of the Windows C library's rand, with
// the same kind of linear congruential step.
uint32_t FifteenBitState = 1;
int FifteenBitDraw() {
    FifteenBitState = FifteenBitState * 214013u + 2531011u;
    return int((FifteenBitState >> 16) & 0x7FFF);
}

constexpr int32_t ManyTracks = 40000;

TEST(ShuffleDraw, FifteenBitDrawsReachEveryTrackOfALargeStationEvenly) {
    FifteenBitState = 1;
    constexpr int DrawsPerTrack = 30;
    std::vector<int32_t> hits(ManyTracks, 0);
    for (int i = 0; i < ManyTracks * DrawsPerTrack; ++i) {
        const int32_t index = UniformIndex(ManyTracks, FifteenBitDraw, 32767);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, ManyTracks);
        ++hits[size_t(index)];
    }
    EXPECT_GT(*std::min_element(hits.begin(), hits.end()), 0) << "a track never came up";

    // Tracks below 32,768 and above it, and (for a 10,000-track station by
    // the remainder of one draw) the first 2,768, all come up as often as
    // the rest on average.
    const auto meanOf = [&](int32_t from, int32_t to) {
        int64_t sum = 0;
        for (int32_t k = from; k < to; ++k) sum += hits[size_t(k)];
        return double(sum) / double(to - from);
    };
    for (const auto& [from, to] :
         {std::pair{0, 2768}, std::pair{2768, 32768}, std::pair{32768, ManyTracks}}) {
        SCOPED_TRACE(testing::Message() << from << ".." << to);
        EXPECT_NEAR(meanOf(from, to), DrawsPerTrack, DrawsPerTrack * 0.03);
    }
}

TEST(ShuffleDraw, TenThousandTracksFromFifteenBitDrawsAreEven) {
    FifteenBitState = 7;
    constexpr int32_t Tracks = 10000;
    constexpr int DrawsPerTrack = 60;
    std::vector<int32_t> hits(Tracks, 0);
    for (int i = 0; i < Tracks * DrawsPerTrack; ++i)
        ++hits[size_t(UniformIndex(Tracks, FifteenBitDraw, 32767))];
    int64_t first = 0;
    int64_t rest = 0;
    for (int32_t k = 0; k < Tracks; ++k) (k < 2768 ? first : rest) += hits[size_t(k)];
    const double ratio = (double(first) / 2768) / (double(rest) / (Tracks - 2768));
    EXPECT_NEAR(ratio, 1.0, 0.03);
}

TEST(ShuffleDraw, CountsOfOneOrLessGiveTheFirstTrack) {
    for (int32_t count : {1, 0, -3}) EXPECT_EQ(UniformIndex(count, FifteenBitDraw, 32767), 0);
}

using ShuffleOnAStation = FolderStationTest;

// Through the next-track path with the build's own generator: on the Windows
// build its rand gives 0..32767 alone.
// It can fail only there: the C library on Linux gives rand() far past 32,767,
// so every track is within one draw and its Linux pass proves nothing; the
// run under Wine is the one that tests it.
TEST_F(ShuffleOnAStation, ShuffleReachesTracksPastTheGeneratorsRange) {
    StartWithFolderStations({std::vector<int32_t>(ManyTracks, 1000)});
    SelectStation(0);
    Player.stations[0].shuffle = true;
    Player.trackStep = 1;
    int32_t pastRange = 0;
    for (int i = 0; i < 4000; ++i) {
        AdvanceTrack();
        ASSERT_LT(HostUserTrackIndex(), ManyTracks);
        if (HostUserTrackIndex() >= 32768) ++pastRange;
    }
    // About 18% of the tracks lie past 32,767: 720 of 4,000 draws expected.
    EXPECT_GT(pastRange, 500);
}

}  // namespace
