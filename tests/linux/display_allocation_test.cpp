// Counts the heap allocations made while frames are drawn. The global
// allocation functions of this test program are replaced by counting ones;
// the count is taken only while Counting is set.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/player_state.h"
#include "display/display_driver.h"
#include "tests/support/display_fixture.h"

// The C allocation functions too, where the C library lets a program replace
// them (glibc, without the sanitizers, which bring their own).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}
#define JK_COUNTS_MALLOC 1
#define JK_RAW_MALLOC __libc_malloc
#else
#define JK_COUNTS_MALLOC 0
#define JK_RAW_MALLOC std::malloc
#endif

namespace {

std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};

void Count() {
    if (Counting.load(std::memory_order_relaxed))
        Allocations.fetch_add(1, std::memory_order_relaxed);
}

void* CountedNew(size_t size) {
    Count();
    if (void* block = JK_RAW_MALLOC(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

#if JK_COUNTS_MALLOC
extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    Count();
    return __libc_realloc(block, size);
}
}
#endif

void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Count();
    return JK_RAW_MALLOC(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    Count();
    return JK_RAW_MALLOC(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

class DrawnFrameAllocations : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The host's recorder and renderer are not the plug-in: the frames are
        // drawn with recording and pixel drawing off.
        SimSetDisplayRecording(false);
        SimSetPixelDrawing(false);
    }
    long AllocationsOver(int frames) {
        SimDrawFrame();  // anything done once on the first frame is not counted
        Allocations = 0;
        Counting = true;
        for (int i = 0; i < frames; ++i) SimDrawFrame();
        Counting = false;
        return Allocations;
    }
};

TEST_F(DrawnFrameAllocations, TheCounterSeesAllocations) {
    Counting = true;
    void* volatile block = ::operator new(16);
    ::operator delete(block);
#if JK_COUNTS_MALLOC
    void* volatile cBlock = std::malloc(16);
    std::free(cBlock);
#endif
    Counting = false;
    EXPECT_EQ(Allocations.load(), 1 + JK_COUNTS_MALLOC);
}

TEST_F(DrawnFrameAllocations, NoneInNormalPlayOrListMode) {
    std::vector<TrackSpec> tracks;
    const std::vector<std::string> titles = {
        "A title long enough to scroll on the panel and in the list",
        "Caf\xE9 del Mar",
        "Short",
        "Another title",
        "Fifth",
        "Sixth",
        "Seventh"};
    for (const std::string& title : titles) tracks.push_back({title.c_str(), "Artist", "Album"});
    Settings.FADE_OUT_MP3_STATION = 1;
    MakeCurrent(AddFolderStation("Station with a long folder name", tracks), 0);
    SetStreamPosition(65000, 240000);
    Player.panelCountdown = 200;
    Player.slideOffset = -400.0f;  // slides in, then fades
    EXPECT_EQ(AllocationsOver(400), 0);
    EXPECT_EQ(Player.panelCountdown, 0);  // the panel was drawn until it faded out

    SetListMode(true);
    Player.listFade = 255.0f;
    Player.listFadeStep = 0.0f;
    Player.listCursor = 6;
    EXPECT_EQ(AllocationsOver(300), 0);
    EXPECT_EQ(Player.listTop, 2);  // the list was drawn

    MakeCurrent(4);  // a radio station
    SetListMode(false);
    EXPECT_EQ(AllocationsOver(100), 0);
}

}  // namespace

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_keyboard.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

// Whole frames of the simulated host: keys, the playback service, the host's
// music routine and the drawing. Station and track changes open a stream in
// the host's sound library and are left out of the count; everything else a
// player does in a frame must not reach the heap.
class PlayedFrameAllocations : public FolderStationTest {
protected:
    void SetUp() override {
        FolderStationTest::SetUp();
        SimSetDisplayRecording(false);
        SimSetPixelDrawing(false);
    }
    long AllocationsOver(int frames, int32_t key = 0) {
        Allocations = 0;
        Counting = true;
        for (int i = 0; i < frames; ++i) {
            if (key != 0) SimSetKey(key, i % 2 == 0);  // pressed every other frame
            SimRunFrame(33);
        }
        if (key != 0) SimSetKey(key, false);
        Counting = false;
        return Allocations;
    }
};

TEST_F(PlayedFrameAllocations, NoneWhilePlayingBrowsingAndChangingTheVolume) {
    Settings.FADE_OUT_MP3_STATION = 1;
    StartWithFolderStations({{240000, 180000, 200000, 190000, 210000, 220000, 230000}});
    SelectStation(0);
    SimRunFrame(33);  // opens the station's stream
    ASSERT_NE(Player.stream, nullptr);

    EXPECT_EQ(AllocationsOver(300), 0);
    EXPECT_EQ(AllocationsOver(40, Settings.VOLUME_DOWN), 0);
    EXPECT_LT(Player.volume, 64);

    SimSetKey(Settings.BROWSE_LIST, true);
    SimRunFrame(33);
    SimSetKey(Settings.BROWSE_LIST, false);
    ASSERT_TRUE(Player.listMode);
    EXPECT_EQ(AllocationsOver(40, Settings.LIST_SCROLL_DOWN), 0);
    EXPECT_EQ(Player.listCursor, 6);
    EXPECT_EQ(AllocationsOver(200), 0);
    EXPECT_NE(Player.stream, nullptr);  // the track played on throughout
}

}  // namespace
