// The simulated host's game folder paths, refused as the product refuses them
// when the folder and the relative path do not fit the 261-byte buffer.

#include <gtest/gtest.h>

#include <string>

#include "core/host_game.h"
#include "tests/support/plugin_fixture.h"

namespace {

using SimGamePath = PluginTest;

TEST_F(SimGamePath, APathThatDoesNotFitIsRefusedWhole) {
    // A folder that leaves room for the plug-in's own files, and relative
    // paths (a station's track, say) that fill the rest and more.
    SimConfig config;
    const std::string base = game.str() + "/";
    config.gameDir = base + std::string(200 - base.size() - 1, 'g') + "/";
    StartHost(config);
    ASSERT_EQ(Sim().gameDir.size(), 200u);
    const size_t lengths[] = {220, 259, 260, 261, 300};  // of folder and relative path together
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        Sim().gamePathFailures = 0;
        const std::string relative = "mp3_stations\\" + std::string(length - 200 - 13, 't');
        const bool fits = length <= 260;
        EXPECT_EQ(std::string(GamePath(relative.c_str())), fits ? Sim().gameDir + relative : "");
        EXPECT_EQ(Sim().gamePathFailures, fits ? 0 : 1);
    }
}

}  // namespace
