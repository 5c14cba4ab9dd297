// The simulated host's game folder paths, refused as the product refuses them
// when the folder and the relative path do not fit the 261-byte buffer.

#include <gtest/gtest.h>

#include <string>

#include "core/host_game.h"
#include "tests/support/plugin_fixture.h"

namespace {

using SimGamePath = PluginTest;

TEST_F(SimGamePath, APathThatDoesNotFitIsRefusedWhole) {
    const std::string relative = "scripts\\jukelo.ini";
    const struct {
        size_t length;  // of folder and relative path together
        bool fits;
    } cases[] = {{200, true}, {259, true}, {260, true}, {261, false}, {300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SimConfig config;
        const std::string base = game.str() + "/";
        config.gameDir =
            base + std::string(c.length - relative.size() - base.size() - 1, 'g') + "/";
        StartHost(config);
        ASSERT_EQ(Sim().gameDir.size() + relative.size(), c.length);
        const std::string path = GamePath(relative.c_str());
        EXPECT_EQ(path, c.fits ? Sim().gameDir + relative : "");
        EXPECT_EQ(Sim().gamePathFailures, c.fits ? 0 : 1);
    }
}

}  // namespace
