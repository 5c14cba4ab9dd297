#pragma once

#include <cstdint>

// Once per processed frame: every new key press becomes one command.
void PollKeys();
// True exactly once per physical press of a Windows virtual-key code.
bool KeyPressed(int32_t code);
void HandleKey(int32_t code);
void ApplyVolume(int32_t volume);
void ReleaseKeyLatches();
