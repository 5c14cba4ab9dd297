#pragma once

#include <cstdint>

// Keys that need no setting, as Windows virtual-key codes.
inline constexpr int32_t EnterKey = 13;
inline constexpr int32_t LeftKey = 37;
inline constexpr int32_t UpKey = 38;
inline constexpr int32_t RightKey = 39;
inline constexpr int32_t DownKey = 40;
inline constexpr int32_t FirstDigitKey = 49;  // "1" selects folder station 0
inline constexpr int32_t LastDigitKey = 57;   // "9" selects folder station 8

// Once per processed frame: every new key press becomes one command.
void PollKeys();
// True exactly once per physical press of a Windows virtual-key code.
bool KeyPressed(int32_t code);
// Carries out the one command that a pressed key stands for.
void HandleKey(int32_t code);
// Passes the volume (0 to 127) to the open stream, if any.
void ApplyVolume(int32_t volume);
// Frees the latch of every key the poll asks once that key is up.
void ReleaseKeyLatches();
// The key poll reads the whole keyboard once, first thing; every key asked
// after it (the reload check's too) is answered from that reading until the
// processed frame ends. Outside a processed frame each key is asked alone.
void ReadFrameKeys();
void EndFrameKeys();
