#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/sim/sim_host.h"
#include "core/plugin_reset.h"

// A fresh folder under the system's temporary folder, removed again at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Creates the folders and returns the full path of `relative`.
    std::filesystem::path MakeDir(const std::string& relative) const;
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
    // Dates every file below the folder an hour back: written that long
    // before a start, a file's entry in the track cache is trusted.
    void SettleFiles() const;

private:
    std::filesystem::path path_;
};

// Every test starts with a just-loaded plug-in in a freshly started simulated
// host whose game folder is an empty temporary folder.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the simulated host on the game folder with the given settings.
    void StartHost(SimConfig config);
    // A new start of the game: the plug-in as just loaded, the host on a disk
    // that keeps short (8.3) names or none, then the graphics start-up.
    void StartGame(bool shortNames);
    // Painting pixels takes most of a drawn frame's time and only the pixel
    // tests look at them: the other tests' host records and measures every
    // display call but paints nothing.
    virtual bool PaintsPixels() const { return false; }

    TempDir game;
};
