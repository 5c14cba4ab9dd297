// The simulated sound library as strict as the real one: handles are never
// reused within a run, and a call with a closed or unknown handle is a fault.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backends/sim/sim_fault.h"
#include "backends/sim/sim_sound.h"
#include "tests/support/plugin_fixture.h"

namespace {

using SimSound = PluginTest;

// The handler is a lambda that captures nothing, so what it records has to live at namespace
// scope, where the tests can read it too.
std::vector<std::string> faults;

// Records faults for the test to look at instead of failing it.
class RecordFaults {
public:
    // SimSetFaultHandler hands back the handler it replaces, and that one is kept for the
    // destructor. Clearing the list makes each recorder count from zero.
    RecordFaults() : before(SimSetFaultHandler([](const char* what) { faults.push_back(what); })) {
        faults.clear();
    }
    ~RecordFaults() { SimSetFaultHandler(before); }

private:
    SimFaultHandler before;
};

StreamHandle Open(const char* path) { return SimAilOpenStream(SimSoundDriver(), path, 0); }

TEST_F(SimSound, HandlesAreNeverReusedWithinARun) {
    SimCatalogAddStream("a.mp3", 60000);
    // A second insert of the same value reports false, so the set spans all three rounds: 12 opens
    // must give 12 different handles, though each stream is closed before the next one opens.
    std::set<StreamHandle> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            const StreamHandle handle = Open("a.mp3");
            ASSERT_NE(handle, nullptr);
            EXPECT_TRUE(seen.insert(handle).second);
            SimAilCloseStream(handle);
        }
        StartHost(SimConfig{});  // a library reset keeps counting
        SimCatalogAddStream("a.mp3", 60000);
    }
}

TEST_F(SimSound, ACallWithAClosedOrUnknownHandleIsAFault) {
    SimCatalogAddStream("a.mp3", 60000);
    SimCatalogAddStream("b.mp3", 90000);
    const StreamHandle closed = Open("a.mp3");
    SimAilCloseStream(closed);
    const StreamHandle playing = Open("b.mp3");
    SimAilStartStream(playing);
    const StreamHandle unknown = reinterpret_cast<StreamHandle>(uintptr_t(0x7fff0000));

    int32_t total = 0;
    int32_t current = 0;
    const struct {
        const char* function;
        void (*call)(StreamHandle);
    } calls[] = {
        {"close", [](StreamHandle h) { SimAilCloseStream(h); }},
        {"position", [](StreamHandle h) { SimAilStreamMsPosition(h, nullptr, nullptr); }},
        {"set position", [](StreamHandle h) { SimAilSetStreamMsPosition(h, 5000); }},
        {"pause", [](StreamHandle h) { SimAilPauseStream(h, 1); }},
        {"start", [](StreamHandle h) { SimAilStartStream(h); }},
        {"volume", [](StreamHandle h) { SimAilSetStreamVolume(h, 3); }},
        {"status", [](StreamHandle h) { SimAilStreamStatus(h); }},
        {"service", [](StreamHandle h) { SimAilServiceStream(h, 1); }},
    };
    // Eight calls with three handles each (closed, unknown, null) make 24 cases. Each gets its own
    // recorder, so a call that reports nothing, or reports twice, fails under its own name.
    for (const auto& c : calls) {
        for (StreamHandle handle : {closed, unknown, StreamHandle{}}) {
            SCOPED_TRACE(c.function);
            RecordFaults record;
            c.call(handle);
            EXPECT_EQ(faults.size(), 1u);
        }
    }
    // None of them touched the stream that is open.
    SimAilStreamMsPosition(playing, &total, &current);
    // A faulting call that reached the open stream would show here: position 5000, volume 3, a
    // pause or a close would each change one of these values.
    EXPECT_EQ(total, 90000);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(SimStreamVolume(playing), 127);
    EXPECT_EQ(SimAilStreamStatus(playing), 4);  // playing
    EXPECT_EQ(SimOpenStreamCount(), 1);
}

TEST_F(SimSound, ADeclaredNegativeLengthHoldsThePositionAtZero) {
    SimCatalogAddStream("broken.mp3", -5);
    const StreamHandle handle = Open("broken.mp3");
    ASSERT_NE(handle, nullptr);
    for (int32_t asked : {-100, 0, 100}) {
        SimAilSetStreamMsPosition(handle, asked);
        // Starts at -1 so that a call which leaves the position unwritten cannot pass for one that
        // reports zero.
        int32_t current = -1;
        SimAilStreamMsPosition(handle, nullptr, &current);
        EXPECT_EQ(current, 0) << asked;
    }
    SimAilCloseStream(handle);
}

}  // namespace
