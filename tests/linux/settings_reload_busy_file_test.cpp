// Live reload meets a settings file it cannot open for a moment: the process
// has no free file handle (on Windows the same comes of an editor or a sync
// program holding the file without sharing). The edit must still arrive.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/settings_reload.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

// Takes every free file handle below a lowered limit, so that no file can be
// opened until it is gone; looking at a file's size and time still works.
class NoFreeHandles {
public:
    NoFreeHandles() {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        rlimit lowered = before_;
        lowered.rlim_cur = 64;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int handle; (handle = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken_.push_back(handle);
    }
    ~NoFreeHandles() {
        for (int handle : taken_) ::close(handle);
        ::setrlimit(RLIMIT_NOFILE, &before_);
    }
    NoFreeHandles(const NoFreeHandles&) = delete;
    NoFreeHandles& operator=(const NoFreeHandles&) = delete;

private:
    rlimit before_{};
    std::vector<int> taken_;
};

class SettingsReloadBusyFile : public PluginTest {
protected:
    void Write(const std::string& lineGap) {
        game.WriteFile("scripts/jukelo.ini",
                       "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n[LIST_UI]\r\nLINE_GAP=" + lineGap +
                           "\r\n");
        // Each save with a time of its own, as a later save has.
        fs::last_write_time(game.path() / "scripts" / "jukelo.ini",
                            start + std::chrono::seconds(++saves));
    }
    const fs::file_time_type start = fs::file_time_type::clock::now();
    int saves = 0;
};

// A look that sees the edit but cannot read the file leaves it pending: a
// later look reads it, although the file's size and time stay as seen.
TEST_F(SettingsReloadBusyFile, AnEditSeenWhenTheFileCannotBeReadArrivesLater) {
    Write("33");
    SimStartGraphics();
    ASSERT_EQ(Settings.LINE_GAP, 33.0f);

    Write("44");
    {
        NoFreeHandles busy;
        SimRunFrame(SettingsLookIntervalMs);
    }
    EXPECT_EQ(Settings.LINE_GAP, 33.0f) << "nothing could be read yet";
    SimRunFrames(20, SettingsLookIntervalMs);
    EXPECT_EQ(Settings.LINE_GAP, 44.0f);
    EXPECT_EQ(Settings.RELOAD_CONFIG_KEY, -1);
}

// The same when the handles run out between the two reads that must agree.
TEST_F(SettingsReloadBusyFile, AnEditWhoseSecondReadFailsArrivesLater) {
    Write("33");
    SimStartGraphics();
    Write("44");
    SimRunFrame(SettingsLookIntervalMs);  // the first read
    {
        NoFreeHandles busy;
        SimRunFrame(SettingsLookIntervalMs);
    }
    SimRunFrames(20, SettingsLookIntervalMs);
    EXPECT_EQ(Settings.LINE_GAP, 44.0f);
}

}  // namespace
