/*
 * Keeps tests apart by giving each fixture a temporary folder of its own and resetting the plug-in
 * and the simulated host around each test. SetUp and StartGame both reset the plug-in first and
 * then go through StartHost, which restarts the host on that folder.
 */
#include "tests/support/plugin_fixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "backends/sim/sim_display.h"
#include "core/startup_log.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        path_ =
            base / ("jukelo-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
        // False means the name is already taken, so the loop tries another; other failures throw.
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which must not happen in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::MakeDir(const std::string& relative) const {
    fs::path full = path_ / relative;
    fs::create_directories(full);
    return full;
}

fs::path TempDir::WriteFile(const std::string& relative, const std::string& bytes) const {
    fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return full;
}

void TempDir::SettleFiles() const {
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_))
        if (entry.is_regular_file()) fs::last_write_time(entry.path(), hourAgo);
}

void PluginTest::SetUp() {
    ResetPluginToLoaded();
    StartHost(SimConfig{});
}

void PluginTest::TearDown() {
    ResetPluginToLoaded();
    // Bypasses StartHost so the host is not pointed at `game` again, which is deleted with the
    // fixture after this.
    SimResetHost(SimConfig{});
}

void PluginTest::StartGame(bool shortNames) {
    ResetPluginToLoaded();
    SimConfig config;
    config.shortNames = shortNames;
    StartHost(config);
    SimStartGraphics();
}

void PluginTest::StartHost(SimConfig config) {
    // A test that names its own game folder keeps it.
    if (config.gameDir.empty()) config.gameDir = game.str();
    SimResetHost(config);
    // A new host process: the plug-in in it is the first to write its log.
    ResetStartupLog();
    SimSetPixelDrawing(PaintsPixels());
}
