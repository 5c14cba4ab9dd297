#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "backends/sim/sim_host.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "playback/shuffle_draw.h"
#include "playback/shuffle_order.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"
#include "tests/support/library_fixture.h"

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
    std::set<int32_t> played = {HostUserTrackIndex()};
    for (int i = 0; i < 4000; ++i) {
        AdvanceTrack();
        ASSERT_LT(HostUserTrackIndex(), ManyTracks);
        if (HostUserTrackIndex() >= 32768) ++pastRange;
        played.insert(HostUserTrackIndex());
    }
    // About 18% of the tracks lie past 32,767: 720 of 4,000 draws expected.
    EXPECT_GT(pastRange, 500);
    EXPECT_EQ(played.size(), 4001u) << "a track came again before the shuffle was used up";
}

// The track after each press of Next (trackStep +1) or Previous (-1).
int32_t Step(int32_t step) {
    Player.trackStep = step;
    AdvanceTrack();
    return HostUserTrackIndex();
}

void StartShuffled(const std::vector<int32_t>& trackCounts) {
    std::vector<std::vector<int32_t>> lengths;
    for (int32_t count : trackCounts) lengths.emplace_back(size_t(count), 1000);
    StartWithFolderStations(lengths);
    for (size_t i = 0; i < trackCounts.size(); ++i) Player.stations[i].shuffle = true;
    SelectStation(0);
}

// Next, and a track that plays to its end, never give the track that played.
TEST_F(ShuffleOnAStation, NextNeverReplaysTheTrackThatPlayed) {
    for (int32_t count : {2, 3, 10}) {
        SCOPED_TRACE(testing::Message() << count << " tracks");
        FreeFolderStations();
        StartShuffled({count});
        for (int i = 0; i < 3000; ++i) {
            const int32_t before = HostUserTrackIndex();
            ASSERT_NE(Step(+1), before) << "press " << i;
        }
        SimRunFrame(0);
        for (int i = 0; i < 300; ++i) {
            const int32_t before = HostUserTrackIndex();
            SimRunFrame(1000);  // each track lasts one second
            ASSERT_NE(Player.stream, nullptr);
            ASSERT_NE(HostUserTrackIndex(), before) << "track end " << i;
        }
    }
}

// From the track that plays when shuffle comes on, each run of seven tracks
// is all seven; the orders differ from one run to the next.
TEST_F(ShuffleOnAStation, EveryTrackPlaysOnceBeforeAnyPlaysAgain) {
    constexpr int32_t Count = 7;
    StartShuffled({Count});
    std::vector<int32_t> sequence = {HostUserTrackIndex()};
    for (int i = 1; i < Count * 30; ++i) sequence.push_back(Step(+1));
    std::set<std::vector<int32_t>> orders;
    for (size_t from = 0; from < sequence.size(); from += Count) {
        std::vector<int32_t> run(sequence.begin() + long(from),
                                 sequence.begin() + long(from + Count));
        orders.insert(run);
        std::sort(run.begin(), run.end());
        EXPECT_EQ(run, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6})) << "run from " << from;
    }
    EXPECT_GT(orders.size(), 20u) << "the order is not drawn anew";
}

TEST_F(ShuffleOnAStation, PreviousGoesBackThroughWhatTheShufflePlayed) {
    StartShuffled({8});
    std::vector<int32_t> played = {HostUserTrackIndex()};
    for (int i = 0; i < 5; ++i) played.push_back(Step(+1));
    for (int i = 4; i >= 0; --i) EXPECT_EQ(Step(-1), played[size_t(i)]);
    // The start of the shuffle: nothing before it to go back to.
    EXPECT_EQ(Step(-1), played[0]);
    EXPECT_EQ(Player.stations[0].savedTrackIndex, played[0]);
    // Forward again through the same tracks, then on to one not played yet.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Step(+1), played[size_t(i)]);
    const int32_t next = Step(+1);
    EXPECT_EQ(std::count(played.begin(), played.end(), next), 0);
}

// Each station goes on with its own shuffle after another has played.
TEST_F(ShuffleOnAStation, EachStationKeepsItsOwnShuffle) {
    StartShuffled({6, 6});
    std::vector<int32_t> a = {HostUserTrackIndex()};
    a.push_back(Step(+1));
    a.push_back(Step(+1));
    SelectStation(1);
    for (int i = 0; i < 4; ++i) Step(+1);
    SelectStation(0);
    EXPECT_EQ(HostUserTrackIndex(), a[2]);
    EXPECT_EQ(Step(-1), a[1]);
    EXPECT_EQ(Step(+1), a[2]);
    for (int i = 0; i < 3; ++i) a.push_back(Step(+1));
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// A track chosen in the list (or stepped to with shuffle off) starts a new
// shuffle from that track: the next five are the other five.
TEST_F(ShuffleOnAStation, AChosenTrackStartsTheShuffleFromIt) {
    StartShuffled({6});
    Step(+1);
    Step(+1);
    HostUserTrackIndex() = 4;  // what choosing in the list does
    StopStream();
    std::vector<int32_t> next;
    for (int i = 0; i < 5; ++i) next.push_back(Step(+1));
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (std::vector<int32_t>{0, 1, 2, 3, 5}));
}

// When the heap refuses a station its order, the shuffle draws each track
// anew, still never the one that played, and reaches every track.
TEST_F(ShuffleOnAStation, WithoutAnOrderNextStillNeverReplays) {
    AllocationWatch watch;
    watch.RefuseSize(5 * sizeof(int32_t), 0);
    StartShuffled({5});
    ASSERT_EQ(Player.stations[0].shuffleOrder, nullptr);
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) {
        const int32_t before = HostUserTrackIndex();
        const int32_t track = Step(i % 3 == 0 ? -1 : +1);
        ASSERT_NE(track, before);
        ASSERT_GE(track, 0);
        ASSERT_LT(track, 5);
        seen.insert(track);
    }
    EXPECT_EQ(seen.size(), 5u);
}

// A new order that begins with a file that will not open, then the track
// that ended the order before: passing over the gone file must not bring that
// track straight back. Each seed draws other orders; about half of those that
// begin with a gone file put the last track second, on any C library.
TEST(ShuffleOrder, PassingOverAGoneFirstFileNeverReturnsToTheTrackJustPlayed) {
    constexpr int32_t Count = 3;
    int32_t metTheCase = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::srand(seed);
        int32_t order[Count] = {0, 1, 2};
        FolderStation station;
        station.trackCount = Count;
        station.shuffleCount = Count;
        station.shuffleOrder = order;
        station.shufflePosition = -1;
        station.shuffle = true;
        int32_t playing = 0;
        for (int32_t k = 1; k < Count; ++k) playing = NextShuffledTrack(station, playing);
        const int32_t lastOfOrder = playing;
        const int32_t gone = NextShuffledTrack(station, lastOfOrder);  // a new order's first
        ASSERT_NE(gone, lastOfOrder);
        if (order[1] == lastOfOrder) ++metTheCase;
        const int32_t next = PassOverShuffledTrack(station, gone, station.shufflePosition);
        EXPECT_NE(next, lastOfOrder);
        EXPECT_NE(next, gone);
        std::vector<int32_t> sorted(order, order + Count);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2})) << "the order lost a track";
    }
    EXPECT_GT(metTheCase, 20);
}

}  // namespace
