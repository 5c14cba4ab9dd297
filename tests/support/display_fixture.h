#pragma once

// A plug-in in a started simulated host whose stations are set up by hand,
// and a reading of the recorded display calls as drawn lines.

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sim/sim_display.h"
#include "tests/support/plugin_fixture.h"

struct TrackRecord;

// One hand-built track; a null field stays null in the record.
struct TrackSpec {
    const char* title;
    const char* artist;
    const char* album;
};

// One printed text with what the host had set up for it.
struct DrawnLine {
    std::string text;  // UTF-8
    float x;
    float y;
    RGBA colour;
    float fade;
    bool alignRight;
    HostRect box;  // the rectangle filled last before it
    RGBA boxColour;
};

std::vector<DrawnLine> DrawnLines();
std::vector<SimDisplayCall> CallsOf(const std::string& role);
// The height above the bottom edge, in virtual units, of a screen y.
float HeightOfScreenY(float y);

class DisplayTest : public PluginTest {
protected:
    // The plug-in counts as started, so that the frames the tests raise reach
    // the display; what start-up would set up, each test sets by hand.
    void SetUp() override;
    void TearDown() override;

    // Fills the next folder-station slot (malloc'd records, strdup'd texts,
    // freed again at the end of the test) and returns its index.
    int32_t AddFolderStation(const char* name, const std::vector<TrackSpec>& tracks);
    // Makes station `index` current and publishes a folder station's list to
    // the host's user-track variables.
    void MakeCurrent(int32_t index, int32_t trackIndex = 0);
    // An open stream that reports these positions.
    void SetStreamPosition(int32_t currentMs, int32_t totalMs);
    // The device at its place (slide finished).
    void ShowDevice();
};
